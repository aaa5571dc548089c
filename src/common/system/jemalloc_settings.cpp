// jemalloc reads its settings from this symbol when the process starts. A background thread
// returns freed pages to the system about a second after they were freed, so the memory of a
// search's results does not stay with the process once they are dropped.
extern "C" {
extern const char* const malloc_conf;
const char* const malloc_conf = "background_thread:true,dirty_decay_ms:1000,muzzy_decay_ms:0";
}

/*
 * Sets the member names of the local manifest and how its list and dictionary children are made.
 * Each member passes this as its parent and so registers with the document during construction,
 * after the base's format_.
 */
#include "client/updater/manifest/local_manifest_schema.hpp"

#include <memory>

namespace torvix {

LocalManifestSchema::LocalManifestSchema()
    : SchemaDocument("local manifest", EXPECTED_FORMAT),
      variant_(this, "variant"),
      version_(this, "version"),
      date_(this, "date"),
      core_files_(this, "coreFiles",
                  [](ListGroup<PathRef>& list, std::shared_ptr<const IKey> key) -> ListGroup<PathRef>::Child {
                      // Each element gets the list's own key, so two files both have the path
                      // "coreFiles/coreFiles".
                      return std::make_unique<PathItem>(&list, std::move(key), PathRule::INSIDE_APPLICATION_DIRECTORY);
                  }),
      config_files_(this, "configFiles", std::make_unique<IntegerKey::Creator>(),
                    [](IGroup& group, std::shared_ptr<const ITypedKey<std::int64_t>> key) {
                        return std::make_unique<ConfigFileItem>(&group, std::move(key));
                    }) {}

}  // namespace torvix

/*
 * Turns a finished strategy into a yes-or-no answer and a message, by comparing the installed
 * variant and version with the target's.
 */
#include "client/updater/update_potential.hpp"

namespace torvix {

UpdatePotential::UpdatePotential(const UpdateStrategy& strategy) {
    const ILocalManifest& local = *strategy.local_manifest;
    const std::string local_text = local.variant_name() + " / " + local.version_number().text();
    const std::string target_text = strategy.target_variant->name() + " / " + strategy.target_version->number().text();
    const VersionNumber& installed = local.version_number();
    const VersionNumber& target = strategy.target_version->number();
    // The variant is compared before the versions, so a switch from 2.0 of one variant to 1.0 of
    // another still counts as available. Version order matters only within the same variant.
    if (strategy.target_variant->name() != local.variant_name()) {
        is_update_available_ = true;
        message_ = "Switch variant: " + target_text;
    } else if (installed == target) {
        message_ = "You have the current version: " + local_text;
    } else if (installed > target) {
        message_ = "You have a newer version: " + local_text + " than the latest available: " + target_text;
    } else {
        is_update_available_ = true;
        message_ = "Upgrade available to: " + target_text;
    }
}

}  // namespace torvix

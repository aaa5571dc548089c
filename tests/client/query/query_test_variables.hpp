/*
 * Answers variable lookups and listings from a list of name and text pairs handed over at
 * construction, keeping their order.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/variables/user_variables.hpp"

namespace torvix::query_test {

// An in-memory variable store for query tests.
class QueryTestVariables final : public IUserVariables {
public:
    QueryTestVariables() = default;
    explicit QueryTestVariables(std::vector<std::pair<std::string, std::string>> variables)
        : variables_(std::move(variables)) {}

    [[nodiscard]] std::optional<std::string> try_retrieve(std::string_view name) const override {
        // The scan goes from the front, so of two pairs with the same name the first one answers,
        // while the listings below still return both.
        for (const auto& [n, v] : variables_) {
            if (n == name) return v;
        }
        // An unknown name gives no value, which differs from a variable whose text is empty.
        return std::nullopt;
    }
    [[nodiscard]] std::vector<std::string> get_list_of_names() const override {
        std::vector<std::string> names;
        for (const auto& [n, v] : variables_) names.push_back(n);
        return names;
    }
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> get_list_of_variables() const override {
        return variables_;
    }

private:
    std::vector<std::pair<std::string, std::string>> variables_;
};

}  // namespace torvix::query_test

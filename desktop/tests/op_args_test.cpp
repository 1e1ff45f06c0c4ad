/*
 * Checks the error texts that dispatch gives for unknown operation names and missing arguments,
 * and those requiredTextList gives for a list it cannot read. Both tests walk a table of inputs
 * and compare the whole text, so a change of wording or of the order of checks shows up as a
 * mismatch.
 */
#include "core/op_args.hpp"

#include <gtest/gtest.h>

#include "core/dispatch.hpp"
#include "test_context.hpp"

using namespace korvane;

namespace {

// Turns a success into a text that no row expects, so a request that goes through by surprise
// fails the comparison instead of having error() called on a result without one.
std::string failure(const Result<Json>& result) { return result ? "(succeeded)" : result.error().text(); }

}  // namespace

TEST(OperationTable, NamesAreExactAndRequiredTextsAreReportedInOrder) {
    auto context = makeContext("/nonexistent/storage", std::make_shared<ScriptLog>());
    struct Case {
        const char* op;
        Json args;
        const char* error;
    };
    // Names match by exact letters: a lower-case f or a trailing blank is enough to be unknown,
    // and the message repeats the name just as it was sent.
    const Case cases[] = {
        {"findfiles", Json::object(), "Unknown request findfiles"},
        {"exec ", Json::object(), "Unknown request exec "},
        {"", Json::object(), "Unknown request "},
        // `args` that is not an object: every member is absent.
        {"findFiles", Json::array({"/p", ".mpr"}), "root is missing"},
        {"exec", nullptr, "file is missing"},
        {"clipboard", "text", "text is missing"},
        {"openExternal", 7, "url is missing"},
        {"openPath", Json::array(), "path is missing"},
        // The first missing member in the table's order; a member of the wrong type is missing.
        {"findFiles", {{"extension", 1}}, "root is missing"},
        {"findFiles", {{"root", 1}, {"extension", ".mpr"}}, "root is missing"},
        {"findFiles", {{"root", "/p"}, {"extension", nullptr}}, "extension is missing"},
        {"exec", {{"file", Json::array({"qap"})}, {"args", Json::array()}}, "file is missing"},
        {"clipboard", {{"text", nullptr}}, "text is missing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(dispatch(*context, c.op, c.args)), c.error) << c.op << " " << c.args;
}

TEST(OperationArguments, ListsOfTextsFailWithTheReadersTypeError) {
    struct Case {
        Json args;
        const char* error;
    };
    // An absent member, an explicit null and arguments that are not an object end in the same null
    // error. One bad element fails the whole list: in {"tree", 3} the first is fine and the 3 is
    // reported.
    const Case cases[] = {
        {Json::object(), "invalid type: null, expected a sequence"},
        {{{"args", nullptr}}, "invalid type: null, expected a sequence"},
        {{{"args", "-p x"}}, "invalid type: string \"-p x\", expected a sequence"},
        {{{"args", Json::object()}}, "invalid type: map, expected a sequence"},
        {{{"args", true}}, "invalid type: boolean `true`, expected a sequence"},
        {{{"args", Json::array({"tree", 3})}}, "invalid type: integer `3`, expected a string"},
        {{{"args", Json::array({1.5})}}, "invalid type: floating point `1.5`, expected a string"},
        {{{"args", Json::array({Json::array()})}}, "invalid type: sequence, expected a string"},
        {"not an object", "invalid type: null, expected a sequence"},
    };
    for (const auto& c : cases) {
        const auto list = requiredTextList(c.args, "args");
        // Has to stop the test here, as the next line reads error(), which a success does not
        // have.
        ASSERT_FALSE(list) << c.args;
        EXPECT_EQ(list.error().text(), c.error) << c.args;
    }
    EXPECT_EQ(requiredTextList({{"args", Json::array({"a", ""})}}, "args").value(),
              (std::vector<std::string>{"a", ""}));
}

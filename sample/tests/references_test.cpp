// The reference format that plans, annotations and the application's context menus share.
#include <gtest/gtest.h>

#include "references.hpp"

namespace {

// Checks that reference texts parse into kind, name, step and optional hint, and that malformed
// texts yield nothing. It also checks the lookup key and the search for bracketed references in a
// plan line.
TEST(QapReferences, TextFormsReadBackAndKeysIgnoreCase) {
    struct Case {
        const char* text;
        const char* kind;
        const char* name;
        const char* step;
        const char* hint;  // nullptr: none
        const char* key;
    };
    const Case cases[] = {
        {"entity:Sales.Order", "entity", "Sales.Order", "", nullptr, "entity:sales.order"},
        {"  page:Sales.Home ", "page", "Sales.Home", "", nullptr, "page:sales.home"},
        {"step:Sales.ACT_X#s3", "step", "Sales.ACT_X", "s3", nullptr, "step:sales.act_x#s3"},
        {R"(step:Sales.ACT_X#S3 "Say \"hi\" \\ bye")", "step", "Sales.ACT_X", "S3", R"(Say "hi" \ bye)", "step:sales.act_x#s3"},
    };
    for (const auto& c : cases) {
        const auto reference = qap::parseReference(c.text);
        ASSERT_TRUE(reference) << c.text;
        EXPECT_EQ(reference->kind, c.kind);
        EXPECT_EQ(reference->name, c.name);
        EXPECT_EQ(reference->step, c.step);
        EXPECT_EQ(reference->hint.has_value(), c.hint != nullptr);
        if (c.hint) EXPECT_EQ(*reference->hint, c.hint);
        // The key lowercases name and step and drops the hint: the rows with #s3 and #S3 "Say..."
        // both give step:sales.act_x#s3.
        EXPECT_EQ(qap::referenceKey(*reference), c.key);
        // Writing the reference out and parsing it again must restore the hint, so quotes and
        // backslashes have to be escaped on the way out.
        EXPECT_EQ(qap::parseReference(qap::referenceText(*reference))->hint, reference->hint);
    }
    for (const char* bad : {"", "Sales.Order", "entity:", "step:Sales.X", "step:Sales.X#", "entity:Sales.Order extra", "step:A.B#1 \"open"})
        EXPECT_FALSE(qap::parseReference(bad)) << bad;
}

TEST(QapReferences, PlanLinesYieldTheirBracketedReferences) {
    // The brackets inside the quoted hint must not end the reference, and neither the checkbox nor
    // the link counts as one.
    const auto found = qap::referencesIn(R"(- [ ] Use [entity:Sales.Order] and [step:Sales.F#d1 "Is it [open]?"], not [a link](x))");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].second, "entity:Sales.Order");
    EXPECT_EQ(*found[1].first.hint, "Is it [open]?");
}

}  // namespace

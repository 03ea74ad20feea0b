/*
 * Checks Template rendering: double braces insert HTML-escaped text, triple braces insert it raw,
 * and an unknown name renders as nothing. An unclosed tag makes the template invalid, with an
 * error message and empty output.
 */
#include "base/Template.h"

#include <gtest/gtest.h>

using namespace solvandra;

TEST(Template, RendersNamedTextsEscapingOnlyDoubleBraces)
{
    Template page("<title>{{title}}</title><script>{{{script}}}</script>{{missing}}");
    EXPECT_TRUE(page.isValid());
    EXPECT_EQ(page.render({{"title", "A & B"}, {"script", "x < 1 && y"}}),
              "<title>A &amp; B</title><script>x < 1 && y</script>");
}

TEST(Template, AnUnclosedTagIsInvalidAndRendersEmpty)
{
    Template broken("<p>{{name</p>");
    EXPECT_FALSE(broken.isValid());
    EXPECT_FALSE(broken.errorMessage().empty());
    EXPECT_EQ(broken.render({{"name", "x"}}), "");
}

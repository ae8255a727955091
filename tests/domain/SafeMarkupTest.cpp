/*
 * Runs pairs of given and expected markup through sanitizeMarkup, one test per pair. Together the
 * pairs describe a filter that rebuilds its input: a few formatting tags and links with https or
 * mailto addresses are written anew in small letters, other tags vanish but leave their text, and
 * scripts and styles vanish with their content. Tags left open are closed at the end in reverse
 * order, and closing tags without an opening one are dropped.
 */
#include "wycenix/domain/SafeMarkup.h"

#include <gtest/gtest.h>

namespace wycenix {
namespace {

// Both texts are string literals, so the pointers stay valid for the whole run, although the cases
// are copied into the test framework before any test starts.
struct MarkupCase {
    const char* given;
    const char* kept;
};

class SafeMarkupTest : public testing::TestWithParam<MarkupCase> {};

TEST_P(SafeMarkupTest, KeepsOnlyHarmlessMarkup)
{
    // The comparison is exact, so it also fixes the form of the output: double quotes around an
    // address, no other attributes, and a line break tag without a slash.
    EXPECT_EQ(sanitizeMarkup(GetParam().given), GetParam().kept);
}

// The framework numbers the cases by position, so a pair added in the middle renames the tests
// after it. The links with character references or a tab inside the scheme show that an address is
// judged after decoding, not as it was typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeMarkupTest,
    testing::Values(
        // What an announcement is meant to carry survives, attributes other than href go.
        MarkupCase{"Nowa <b>wersja</b> — <a href=\"https://example.com/a?x=1&amp;y=2\" target=_blank "
                   "onclick=\"steal()\">czytaj</a>",
                   "Nowa <b>wersja</b> — <a href=\"https://example.com/a?x=1&amp;y=2\">czytaj</a>"},
        MarkupCase{"<P>a<BR/>b</P><ul><li><i>x</i></li><li><EM>y</EM></li></ul><ol><li>z</li></ol>"
                   "<strong>s</strong>",
                   "<p>a<br>b</p><ul><li><i>x</i></li><li><em>y</em></li></ul><ol><li>z</li></ol>"
                   "<strong>s</strong>"},
        MarkupCase{"<a href='mailto:biuro@example.com'>napisz</a>",
                   "<a href=\"mailto:biuro@example.com\">napisz</a>"},
        // Scripts and styles go with their content, whatever the letter case.
        MarkupCase{"a<script>alert(1)</script>b<SCRIPT type=x>alert(2)</sCrIpT >c", "abc"},
        MarkupCase{"<style>body{background:url(http://evil)}</style>tekst", "tekst"},
        MarkupCase{"x<script>never closed", "x"},
        MarkupCase{"<svg><script>alert(1)</script></svg>ok<iframe src=\"https://evil\"></iframe>", "ok"},
        // Event attributes, images and remote content disappear; their text stays.
        MarkupCase{"<b onmouseover=\"alert(1)\">gruby</b>", "<b>gruby</b>"},
        MarkupCase{"<img src=x onerror=alert(1)>po", "po"},
        MarkupCase{"<div style=\"background:url(https://evil)\"><span>treść</span></div>", "treść"},
        MarkupCase{"<p style=\"color:red\">a</p>", "<p>a</p>"},
        // Links whose address may run code or open something local lose their address.
        MarkupCase{"<a href=\"javascript:alert(1)\">klik</a>", "klik"},
        MarkupCase{"<a href=\" JaVaScRiPt:alert(1)\">klik</a>", "klik"},
        MarkupCase{"<a href=\"jav&#x61;script&colon;alert(1)\">klik</a>", "klik"},
        MarkupCase{"<a href=\"java\tscript:alert(1)\">klik</a>", "klik"},
        MarkupCase{"<a href=\"data:text/html,<script>alert(1)</script>\">klik</a>", "klik"},
        MarkupCase{"<a href=\"file:///etc/passwd\">klik</a>", "klik"},
        MarkupCase{"<a href=\"/relative\">klik</a><a>bez</a>", "klikbez"},
        // Text is escaped anew; broken markup cannot reopen a tag.
        MarkupCase{"1 < 2 & 3 > 2, R&D, &lt;b&gt;", "1 &lt; 2 &amp; 3 &gt; 2, R&amp;D, &lt;b&gt;"},
        MarkupCase{"&#60;script&#62;", "&lt;script&gt;"},
        MarkupCase{"<b>otwarte <i>bez końca", "<b>otwarte <i>bez końca</i></b>"},
        MarkupCase{"</b>zamknięte</a>", "zamknięte"},
        MarkupCase{"<a href=\"https://a\">x<a href=\"https://b\">y</a>", "<a href=\"https://a\">x</a><a "
                                                                         "href=\"https://b\">y</a>"},
        MarkupCase{"<!-- <script>alert(1)</script> -->a<!DOCTYPE html>b<?php x ?>c", "abc"},
        MarkupCase{"<a href=\"https://x\" title=\"\"><b", "<a href=\"https://x\"></a>"},
        MarkupCase{"<a href=\"https://x/\"onclick=\"y\">z</a>", "<a href=\"https://x/\">z</a>"}));

} // namespace
} // namespace wycenix

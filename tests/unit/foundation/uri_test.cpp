/*
 * Pins down how an address is split into its parts, how a relative reference is resolved against a
 * base, and how copies of an address share their properties. Splitting and resolving are tables of
 * texts with expected results. They mix web, file, drive-letter, backslash, jar and plain relative
 * forms, because each takes its own path through the parser.
 */
#include "core/helper/data/Uri.h"
#include "common/public/string_util.h"
#include "fixtures.h"

namespace orvane {

TEST(Uri, SplitsEachKindOfAddress) {
    using enum UriScheme;
    // A scheme counts in all capitals or all small letters, but not as "Http". The password begins
    // at the first colon, so "me:p:w" gives "p:w". A jar address is cut at its first exclamation
    // mark, and without one it is plain. A hash sign ahead of the question mark stays in a plain
    // path.
    const struct {
        const char* text;
        UriScheme kind;
        const char* parts;  // scheme|user|password|host|port|path|query|fragment
    } cases[] = {
        {"HTTP://h:8080/a/b?x=1#top", Http, "http|||h|8080|/a/b|x=1|top"},
        {"https://me:p:w@h/#f", Https, "https|me|p:w|h||/||f"},
        {"ws://h", Ws, "ws|||h||||"},
        {"wss://h/p#f?q", Wss, "wss|||||||"},
        {"http://", Http, "http|||||||"},
        {"Http://h/", Plain, "|||||Http://h/||"},
        {"file:///C:/x.html", File, "file|||||C:/x.html||"},
        {"file:///tmp/x?q", File, "file|||||/tmp/x|q|"},
        {"C:\\ui\\x.html", File, "file|||||C:\\ui\\x.html||"},
        {"/a?to=http://h", File, "file|||||/a|to=http://h|"},
        {"unity://a/b.html?x#y", Unity, "unity|||||a/b.html|x|y"},
        {"APK://a#y", Apk, "apk|||||a||y"},
        {"jar:file:///x.apk!/a!b", Jar, "jar|||file:///x.apk||/a!b||"},
        {"jar:abc", Plain, "|||||jar:abc||"},
        {"a#b?c", Plain, "|||||a#b|c|"},
        {"", Plain, "|||||||"},
    };
    // One object parses all rows, so parse has to clear what the previous address left behind.
    Uri uri;
    for (const auto& each : cases) {
        uri.parse(each.text);
        EXPECT_EQ(uri.text, each.text);
        EXPECT_EQ(uri.kind, each.kind) << each.text;
        EXPECT_EQ(join_string({uri.scheme, uri.user, uri.password, uri.host, uri.port, uri.path, uri.query,
                               uri.fragment},
                              "|"),
                  each.parts);
    }
    // The slash missing before a drive letter is put in, and the stored text changes with it.
    EXPECT_EQ(Uri("file://C:/x.html").text, "file:///C:/x.html");

    const Uri configured("x?__OvExtConfig=abc&b=2");
    EXPECT_EQ(configured.extConfig, "abc");
    // The setting is copied out of the query, which itself stays whole.
    EXPECT_EQ(configured.query, "__OvExtConfig=abc&b=2");
}

TEST(Uri, ResolvesReferences) {
    // Dot segments at the start of the reference climb from the base's directory and stop at the
    // root or the drive; those after the first name are left alone. A leading slash goes to the
    // root but stays on the drive. User and password are dropped, a reference with a colon is
    // returned unchanged, and an empty one gives the base. Names such as ".hid" and "..name" are
    // not dot segments.
    const char* const cases[][3] = {
        {"http://u:p@h:81/a/b.html?q#f", "../c.png", "http://h:81/c.png"},
        {"http://h/a/b.html", "/x.js", "http://h/x.js"},
        {"http://h/a/b.html?q", "", "http://h/a/b.html?q"},
        {"http://h/a/b.html", "x?t=1:2", "x?t=1:2"},
        {"http://h/a/b.html", "./../../../x/../y", "http://h/x/../y"},
        {"http://h/a/b.html", ".hid/z", "http://h/a/.hid/z"},
        {"http://h/a/b.html", "..name", "http://h/a/..name"},
        {"http://h/a/b/c.html", "..", "http://h/a/"},
        {"http://h", "x", "http://h/x"},
        {"file:///C:/dir/page.html", "img/a.png", "file:///C:/dir/img/a.png"},
        {"file:///C:/dir/page.html", "/y", "file:///C:/y"},
        {"file:///C:/dir/page.html", "../../../../z", "file:///C:/z"},
        {"/C:/dir/page.html", "../../z", "file:///C:/z"},
        {"C:\\Game\\ui\\page.html", "img/a.png", "file:///C:/Game/ui/img/a.png"},
        {"C:\\Game\\ui\\page.html", "../../../x.js", "file:///C:/x.js"},
        {"C:\\Game\\ui\\page.html", "/y", "file:///C:/y"},
        {"file:///C:\\dir/page.html", "a.png", "file:///C:/dir/a.png"},
        {"C:page.html", "a.png", "file:///C:/a.png"},
        {"/ui/page.html", "x.js", "file:///ui/x.js"},
        {"file:///ui/page.html", "../x.js", "file:///x.js"},
        {"unity://index.html", "x.js", "unity://x.js"},
        {"jar:file:///x.apk!/assets/index.html", "a.png", "jar:file:///x.apk!/assets/a.png"},
        {"ui/index.html", "x.js", "ui/x.js"},
    };
    for (const auto& [base, reference, expected] : cases) EXPECT_EQ(Uri(base).resolve(reference), expected);
    EXPECT_EQ(Uri::fromWorkingDirectory(".\\ui\\a.js").path,
              normalize_path(getCurrentDirectory() + "/ui/a.js"));
}

TEST(Uri, CopiesShareThePropertiesThatExistedThen) {
    const Uri original("a");
    const Uri early = original;
    // The properties come into being at the first call, even on a const object. A copy made
    // earlier has none to share and later gets its own.
    original.properties();
    const Uri late = original;
    late.properties().set("key", "value");
    EXPECT_EQ(original.properties().get("key"), "value");
    EXPECT_EQ(early.properties().get("key"), "");
}

}  // namespace orvane

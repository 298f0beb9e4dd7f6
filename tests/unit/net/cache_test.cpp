/*
 * Checks the HTTP cache by loading an address again after its answer was stored, or after a test
 * has altered the stored files. The outcome is read from the body, the inCache header and the
 * statuses that the test server gave, where a load answered from the cache alone leaves no status.
 * Reading statuses_seen() starts the list afresh, so a loop can expect just its own requests. An
 * entry is a pair of files, a body and a head, and both must fit each other to be used. The date
 * parser that freshness depends on is tested by itself at the end.
 */
#include "NetTest.h"
#include "core/helper/codec/md5.h"
#include "core/net/http_date.h"
#include "platform/files.h"

#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvane::test {

class HttpCache : public NetTest {
protected:
    std::string folder() const { return host->writable_path + "/.cache/items/"; }
    // The name is worked out here from the address, apart from the cache's own code. If the cache
    // named its files otherwise, the tests that forge entries would write files that nothing
    // reads.
    std::string body_file(const std::string& url) const { return folder() + md5_string(url, true); }
    std::string head_file(const std::string& url) const { return body_file(url) + "_head"; }
};

TEST_F(HttpCache, HeadersDecideHowASecondLoadIsAnswered) {
    // The second load is not seen at all, revalidated, or fetched again.
    const std::pair<const char*, const char*> cases[] = {
        {"Cache-Control:public, max-age=600", "200"},
        {"cache-control:public;max-age=600", "200"},
        {"Expires:Fri, 01 Jan 2100 00:00:00 GMT", "200"},
        {"Cache-Control:no-cache, max-age=600&header=ETag:W/\"a b\"", "200 304"},
        {"Cache-Control:no-cache&header=ETag:\"a|b\"", "200 304"},
        {"Last-Modified:Sun, 06 Nov 1994 08:49:37 GMT", "200 304"},
        {"Cache-Control:max-age=600&header=Date:Sun, 06 Nov 1994 08:49:37 GMT", "200 200"},
        {"Cache-Control:stale-while-revalidate=999999999999, max-age=0&header=Date:Sun, 06 Nov 1994",
         "200 200"},
        {"Cache-Control:max-age&header=Expires:Fri, 01 Jan 2100 00:00:00 GMT", "200 200"},
        {"Expires:0", "200 200"},
        {"X:nothing", "200 200"},
    };
    // A Date in the answer is where max-age counts from: 600 seconds after a morning in 1994 are
    // long over, and without an ETag or Last-Modified there is nothing to revalidate, so the
    // result is "200 200". A max-age without a number is not rescued by an Expires in 2100 either.
    for (const auto& [header, statuses] : cases) {
        SCOPED_TRACE(header);
        const std::string url = answer(std::string("body=stored&header=") + header);
        load(url);
        const Loaded second = load(url);
        EXPECT_EQ(second.body(), "stored");
        // A revalidated answer counts as cached too, since a 304 brings no body and the stored one
        // is used. The statuses are a plain char pointer, so they need view_of to be compared by
        // their text.
        EXPECT_EQ(second.header("inCache"), view_of(statuses) == "200 200" ? "" : "true");
        EXPECT_EQ(statuses_seen(), statuses);
    }
}

TEST_F(HttpCache, APageIsBuiltAgainFromRevalidatedEntries) {
    const std::string page = servers.http + "/pages/http/resources.html";
    const std::string loaded =
        "globalThis.imported === 'from the server' && "
        "document.getElementById('box').getBoundingClientRect().width === 37 && "
        "document.getElementById('picture').height === 16";
    TestWindow& window = host->create_window();
    // The first pass fills the cache with six answers. The second has to run the same script and
    // size the same elements from stored bodies, as a 304 carries none.
    for (const char* statuses : {"200 200 200 200 200 200", "304 304 304 304 304 304"}) {
        SCOPED_TRACE(statuses);
        window.load_url(page.c_str());
        EXPECT_TRUE(host->run_until([&] { return window.eval(loaded) == "true"; }));
        EXPECT_EQ(statuses_seen(), statuses);
    }
    EXPECT_THAT(window.load_codes, ElementsAre(0, 0));
}

TEST_F(HttpCache, ADamagedEntryIsFetchedAgain) {
    const std::string url = answer("body=0123456789&header=Cache-Control:max-age=600&header=ETag:a");
    load(url);
    const std::string head = read_file(head_file(url)).value();
    // Grows the head to exactly the given size by a junk line in front: a head of 100 bytes padded
    // to 4095 gets 3994 times 'x', a line break and then itself. The size must exceed that of the
    // head, or the unsigned subtraction wraps.
    const auto padded = [&](size_t size) { return std::string(size - head.size() - 1, 'x') + '\n' + head; };
    // Both files are written anew each time, because a load that rejects the entry fetches the
    // answer and stores it over them.
    const auto reload_with = [&](const std::string& stored_body, const std::string& stored_head) {
        write_file(body_file(url), stored_body);
        write_file(head_file(url), stored_head);
        return load(url).body();
    };

    // "from cache" has ten bytes like the real body, so the recorded length fits and the text
    // alone tells which one was served. One more byte of head, 4096 instead of 4095, makes the
    // entry unusable.
    EXPECT_EQ(reload_with("from cache", padded(4095)), "from cache");
    EXPECT_EQ(reload_with("from cache", padded(4096)), "0123456789");
    EXPECT_EQ(reload_with("from cache", std::string(3, '\0') + head), "0123456789");
    // Lengths of 0, 4 and 20 bytes against the recorded 10: a body that is too long is refused as
    // well as one cut short.
    for (const char* body : {"", "from", "from cache, and more"})
        EXPECT_EQ(reload_with(body, head), "0123456789");
    // Tries each proper prefix of the head, as a write cut off midway would leave it. The whole
    // head is left out, since that one is valid.
    for (size_t size = 0; size < head.size(); ++size) {
        ASSERT_EQ(reload_with("from cache", head.substr(0, size)), "0123456789") << head.substr(0, size);
    }
    // A damaged entry must not lend its ETag to a conditional request: a 304 would then confirm a
    // body that cannot be used.
    EXPECT_THAT(statuses_seen(), Not(HasSubstr("304")));
}

TEST_F(HttpCache, AnEntryThatVanishesDuringRevalidationIsFetchedByTheRetry) {
    const std::string url = answer("body=again&header=ETag:a");
    load(url);
    std::string body;
    loads().load(0, Uri(url), [&](ObjectPtr<DataStream> stream, auto...) { body = Loaded{stream}.body(); });
    // The load has already taken the ETag from the entry, which is why the server still answers
    // 304. Only then is the body found missing, and the request is repeated without a condition,
    // giving the last 200.
    remove_path(body_file(url));
    host->run_until([&] { return !body.empty(); });
    EXPECT_EQ(body, "again");
    EXPECT_EQ(statuses_seen(), "200 304 200");
}

TEST_F(HttpCache, StoresTwoFilesNamedByDigestAndNoCookies) {
    // The dots and slashes in the address would climb out of the folder if any of it were used as
    // a file name.
    const std::string url = answer("body=text&header=set-cookie:id=secret&header=ETag:a&x=/../../../escaped");
    load(url);
    const std::string name = md5_string(url, true);
    EXPECT_THAT(list_directory(folder()), ElementsAre(name, name + "_head"));
    EXPECT_EQ(read_file(body_file(url)), "text");
    const std::string head = read_file(head_file(url)).value();
    EXPECT_THAT(head, HasSubstr("ETag|a\n"));
    EXPECT_THAT(head, HasSubstr("ORV-VERIFY-LENGTH|4\n"));
    EXPECT_THAT(head, Not(HasSubstr("secret")));
}

// Whatever stands at an entry's names and is not a regular file of its own is no entry: it is removed, never
// opened or followed, and the next answer is stored in its place. A pipe that nobody writes would hold a
// read.
TEST_F(HttpCache, OnlyItsOwnRegularFilesAreEntries) {
#ifdef _WIN32
    GTEST_SKIP() << "Wine shows the system's links as the files they name, and makes no pipes among files";
#else
    const std::string outside = host->writable_path + "/outside";
    // The length 7 fits "OUTSIDE" as well as "fetched", so a link that was followed would pass the
    // length check. Only the kind of the file can give the entry away.
    const std::string fresh_head = "Expires|Fri, 01 Jan 2100 00:00:00 GMT\nORV-VERIFY-LENGTH|7\n";
    // Needs revalidation, so this head leads through the path that sends a condition, not the one
    // that serves the body at once.
    const std::string stale_head = "ETag|old\nCache-Control|no-cache\nORV-VERIFY-LENGTH|7\n";
    const auto link_to = [&](const std::string& target, const std::string& name) {
        ASSERT_EQ(symlink(target.c_str(), name.c_str()), 0) << name;
    };
    const struct {
        const char* what;
        std::function<void(const std::string& body, const std::string& head)> make;
    } cases[] = {
        {"a fresh body that links out",
         [&](auto& body, auto& head) { link_to(outside, body), write_file(head, fresh_head); }},
        {"a stale body that links out",
         [&](auto& body, auto& head) { link_to(outside, body), write_file(head, stale_head); }},
        {"a body that links to nothing yet",
         [&](auto& body, auto& head) { link_to(outside + ".new", body), write_file(head, stale_head); }},
        {"a head that links out",
         [&](auto& body, auto& head) {
             write_file(body, "OUTSIDE");
             write_file(outside + ".head", fresh_head);
             link_to(outside + ".head", head);
         }},
        {"a body that is a pipe",
         [&](auto& body, auto& head) { mkfifo(body.c_str(), 0600), write_file(head, fresh_head); }},
    };
    int serial = 0;
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // Written again for each case, so that damage done in one cannot show up in the next.
        ASSERT_TRUE(write_file(outside, "OUTSIDE"));
        // The serial number changes the address and with it the digest, which gives each case an
        // entry of its own.
        const std::string url =
            answer("body=fetched&header=Cache-Control:max-age=600&case=" + std::to_string(++serial));
        make(body_file(url), head_file(url));

        EXPECT_EQ(load(url).body(), "fetched");
        EXPECT_EQ(read_file(outside), "OUTSIDE");
        // Storing through the dangling link would have created this file.
        EXPECT_FALSE(path_exists(outside + ".new"));
        for (const std::string& name : {body_file(url), head_file(url)}) {
            // symlink_status looks at the name itself. The plain is_regular_file(name) would
            // follow a link and accept it.
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(name))) << name;
        }
        const Loaded again = load(url);
        EXPECT_EQ(again.body(), "fetched");
        EXPECT_EQ(again.header("inCache"), "true");
        // One request for two loads: the planted entry was not used, and the one stored in its
        // place was.
        EXPECT_EQ(statuses_seen(), "200");
    }
#endif
}

// The cache's folders are its own as its entries are: whatever else stands at either when the engine starts
// is removed, a link without what it leads to, which is then neither read nor written, even where it holds
// the entries of an earlier run. A real ".cache" keeps the settings file beside the items.
TEST_F(HttpCache, ALinkAtItsFoldersLeadsNowhere) {
#ifdef _WIN32
    GTEST_SKIP() << "Wine shows the system's links as the files they name";
#else
    const auto is_own_folder = [](const std::string& path) {
        return std::filesystem::is_directory(std::filesystem::symlink_status(path));
    };
    const std::string settings = "trace-filter=none\n";
    const std::string fresh_head = "Expires|Fri, 01 Jan 2100 00:00:00 GMT\nORV-VERIFY-LENGTH|7\n";
    // In the first case ".cache" leads to elsewhere/cache, so the earlier entry lies in
    // elsewhere/cache/items. In the second only the items are linked, and the entry lies directly
    // in elsewhere/items.
    const struct {
        const char* what;
        const char* name;     // Under the writable path.
        const char* target;   // What a link there leads to, in a folder elsewhere; none for a file.
        const char* earlier;  // Where that holds an earlier run's entry.
    } cases[] = {
        {"a link for the cache's folder", ".cache", "cache", "cache/items"},
        {"a link for its items", ".cache/items", "items", "items"},
        {"a file for its items", ".cache/items", nullptr, nullptr},
    };
    int serial = 0;
    for (const auto& [what, name, target, earlier] : cases) {
        SCOPED_TRACE(what);
        const std::string elsewhere =
            (std::filesystem::temp_directory_path() /
             ("orvane-elsewhere-" + std::to_string(getpid()) + "-" + std::to_string(++serial)))
                .string();
        remove_path(elsewhere);
        const std::string url =
            answer("body=fetched&header=Cache-Control:max-age=600&case=" + std::to_string(serial));
        const std::string entry = md5_string(url, true);
        const std::string earlier_entry = elsewhere + "/" + (earlier ? earlier : "") + "/" + entry;
        const bool own_cache_folder = std::string_view(name) != ".cache";
        if (target) {
            ASSERT_TRUE(create_directories(elsewhere + "/" + earlier));
            ASSERT_TRUE(write_file(earlier_entry, "EARLIER") &&
                        write_file(earlier_entry + "_head", fresh_head));
        }
        // Replaces the running host, so that the engine starts again and meets what this function
        // has put in place. The new host is still being made at that point, hence current() rather
        // than host.
        host.emplace([&](OvHostCallbacks&) {
            const std::string root = RecordingHost::current().writable_path;
            if (own_cache_folder) {
                ASSERT_TRUE(create_directories(root + "/.cache"));
                ASSERT_TRUE(write_file(root + "/.cache/orvane.ini", settings));
            }
            const std::string path = root + "/" + name;
            if (target) {
                ASSERT_EQ(symlink((elsewhere + "/" + target).c_str(), path.c_str()), 0);
            } else {
                ASSERT_TRUE(write_file(path, "not a folder"));
            }
        });
        EXPECT_THAT(host->take_problems(), IsEmpty());

        EXPECT_EQ(load(url).body(), "fetched");
        const Loaded again = load(url);
        EXPECT_EQ(again.body(), "fetched");
        EXPECT_EQ(again.header("inCache"), "true");
        EXPECT_TRUE(is_own_folder(host->writable_path + "/.cache") && is_own_folder(folder()));
        EXPECT_THAT(list_directory(folder()), ElementsAre(entry, entry + "_head"));
        // The earlier entry has a head that is fresh until 2100 and a body of the recorded 7
        // bytes. Had the link been followed, the first load would have sent no request.
        EXPECT_EQ(statuses_seen(), "200");
        if (own_cache_folder) {
            EXPECT_EQ(read_file(host->writable_path + "/.cache/orvane.ini"), settings);
        }
        if (target) {
            EXPECT_EQ(read_file(earlier_entry), "EARLIER");
            EXPECT_EQ(read_file(earlier_entry + "_head"), fresh_head);
            // Nothing was added or removed behind the link.
            EXPECT_THAT(list_directory(elsewhere + "/" + earlier), ElementsAre(entry, entry + "_head"));
        }
        remove_path(elsewhere);
    }
#endif
}

TEST_F(HttpCache, SwitchedOffItNeitherReadsNorWrites) {
    const std::string stored = answer("body=a&header=Cache-Control:max-age=600"), other = answer("body=b");
    load(stored);
    OvSetHttpCacheEnable(false);
    // The entry is fresh for 600 seconds, yet the request goes out, which shows that it was not
    // read.
    load(stored);
    load(other);
    EXPECT_EQ(statuses_seen(), "200 200 200");
    EXPECT_FALSE(path_exists(body_file(other)));
}

TEST(HttpDate, CountsSecondsSince1970) {
    // The weekday and the zone do not count, and a missing time is midnight. The last day of 1969
    // would be -86400, but gives -1 like text that holds no date, so callers see one value for
    // both. The huge numbers must end there too, without overflowing into a plausible time.
    const std::pair<const char*, int64_t> cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Thu, 29 Feb 2024 23:59:59 anywhere", 1709251199},
        {"Fri, 01 Jan 2100 00:00:00 GMT", 4102444800},
        {"Thu, 32 january 1971", 365 * 86400},
        {"Wed, 31 Dec 1969 00:00:00 GMT", -1},
        {"Thu, -99999999999 Jan 99999999999 99999999999:0:0", -1},
        {"", -1},
    };
    for (const auto& [text, seconds] : cases) EXPECT_EQ(net::parseHttpDate(text), seconds) << text;
}

}  // namespace orvane::test

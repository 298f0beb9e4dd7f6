/*
 * Covers a small string and hash map whose growth, hashing and iteration order are fixed in
 * detail, not just their results. The string tests follow the move between inline and heap
 * storage; the map tests check exact bucket counts and order, then compare a long random run with
 * std::map.
 */
#include <map>

#include "common/public/tinystl/string.h"
#include "common/public/tinystl/unordered_map.h"
#include "fixtures.h"

namespace orvane {

TEST(TinyString, MovesBetweenInlineAndHeapStorage) {
    tinystl::string text;
    text.append("1234567");
    EXPECT_EQ(text.capacity(), 12u);
    // Appending a string to itself must survive the growth of the very buffer it reads from.
    text.append(text);
    EXPECT_STREQ(text.c_str(), "12345671234567");

    tinystl::string moved = std::move(text);
    EXPECT_EQ(moved.size(), 14u);
    EXPECT_STREQ(text.c_str(), "");
    // A string that was moved from is empty and back at its inline capacity of 8.
    EXPECT_EQ(text.capacity(), 8u);

    moved = tinystl::string("short");
    EXPECT_EQ(moved.capacity(), 8u);
    EXPECT_STREQ(("too " + moved).c_str(), "too short");
    EXPECT_EQ(tinystl::format("%*d", 20'000'000, 1).size(), 20'000'000u);
}

TEST(TinyString, SearchesAndCompares) {
    const tinystl::string hello = "hello";
    EXPECT_EQ(hello.substr(1, 10), "ello");
    EXPECT_EQ(hello.substr(5), "");
    EXPECT_EQ(hello.find('l', 3), 3);
    EXPECT_EQ(hello.find("lo", 4), -1);
    EXPECT_EQ(tinystl::string("xx a\t").trim('x'), " a");
    EXPECT_EQ(tinystl::string("a").compare("ab"), -1);
    EXPECT_EQ(tinystl::string("b").compare("ab"), 1);
    // Bytes compare as signed, so C3 is negative and sorts before a.
    EXPECT_EQ(tinystl::string("\xC3").compare("a"), -1);
    EXPECT_EQ(hello.compare(1, 3, "yell", 1, 3), 0);
}

TEST(TinyMap, IteratesByBucketThenByInsertion) {
    // A one-letter key falls into the bucket of its code modulo 8.
    tinystl::unordered_map<tinystl::string, int> map;
    for (const char* key : {"c", "i", "h", "a", "k"}) map[key];
    // Bucket 1 holds i, a and then q. With i gone, q joins behind a and does not take the free
    // place; h is in bucket 0, c and k in bucket 3.
    map.erase("i");
    map["q"];
    std::string order;
    for (const auto& entry : map) order += entry.first.view();
    EXPECT_EQ(order, "haqck");

    // The FF byte enters the hash as -1.
    EXPECT_EQ(tinystl::hash("a\xFF"), 97u * 65599 - 1);
    // An int is hashed as eight bytes with its sign extended.
    EXPECT_EQ(tinystl::hash(-1), tinystl::hash(std::string(8, '\xFF')));
}

TEST(TinyMap, GrowsEightfoldAtFixedSizes) {
    tinystl::unordered_map<int, int> map;
    for (int size = 1; size <= 260; ++size) {
        map[size];
        // The count rises from 8 to 64 at the 36th entry and to 512 at the 260th. Iteration goes
        // by bucket, so moving these points would change the order that callers see.
        ASSERT_EQ(map.bucket_count(), size < 36 ? 8u : size < 260 ? 64u : 512u) << size;
    }
}

TEST(TinyMap, AgreesWithTheStandardMapUnderRandomChanges) {
    std::mt19937 random(1);
    tinystl::unordered_map<std::string, int> map;
    std::map<std::string, int> expected;
    for (int step = 0; step < 5000; ++step) {
        const std::string key = std::to_string(random() % 500);
        if (random() % 3 == 0) {
            ASSERT_EQ(map.erase(key), expected.erase(key));
        } else {
            ASSERT_EQ(map[key] += step, expected[key] += step);
        }
        // The following steps work on a copy, so an incomplete one shows up later.
        if (step % 1000 == 0) map = decltype(map)(map);
    }
    EXPECT_EQ(decltype(expected)(map.begin(), map.end()), expected);
    // Building the std::map would merge duplicate keys, so the sizes are compared as well.
    EXPECT_EQ(map.size(), expected.size());
}

}  // namespace orvane

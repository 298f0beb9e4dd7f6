/*
 * Checks the layer between the engine and the system: shared libraries, files, the record of the
 * main thread, and the pool of small ids. Most tests pair a success with the failure next to it,
 * such as a second free or a name held by a directory. Loaded libraries, registered processes and
 * the main thread's record belong to the whole process, so each test that changes them has to
 * leave them fit for the next.
 */
#include "common/public/dllmgr.h"
#include "fixtures.h"
#include "platform/IdPool.h"
#include "platform/files.h"
#include "platform/thread.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace orvane {

constexpr char kSampleLibrary[] = SAMPLE_LIBRARY_DIR "/foundation_sample.dll";

TEST(Libraries, LoadCallAndUnload) {
    const LogCapture log;
    const DllHandle library = dllmgr::LoadDllHandle(kSampleLibrary, true);
    ASSERT_TRUE(library.handle);
    EXPECT_FALSE(library.already_loaded);
    EXPECT_EQ(reinterpret_cast<int (*)()>(dllmgr::GetDllProcAddress(library, "sample_answer"))(), 42);
    EXPECT_FALSE(dllmgr::GetDllProcAddress(library, "missing"));

    EXPECT_TRUE(dllmgr::FreeDllHandle(library));
    ModuleHandle existing;
    EXPECT_FALSE(dllmgr::IsModuleLoaded(kSampleLibrary, existing));
    // The caller's copy still holds the old value after the free, so the manager must refuse it by
    // its own record.
    EXPECT_FALSE(dllmgr::GetDllProcAddress(library, "sample_answer"));
    EXPECT_FALSE(dllmgr::FreeDllHandle(library));
    // Only the second free is logged; asking for a missing or unloaded function adds no line.
    EXPECT_THAT(log.lines, ElementsAre("0 3 FreeDllHandle error, can not found handle process"));

    EXPECT_FALSE(dllmgr::LoadDllHandle("", true).handle);
    EXPECT_FALSE(dllmgr::LoadDllHandle("missing.dll", true).handle);
    EXPECT_THAT(log.lines, testing::Contains(testing::EndsWith(", FileName:missing.dll")));
}

TEST(Libraries, OneThatTheHostLoadedIsReusedAndLeftLoaded) {
    LibraryError error;
    // Opened past dllmgr, as a host program would do it.
    const ModuleHandle hosts = open_library(kSampleLibrary, error);
    // Only the last part of the path matches, which shows that libraries are recognised by file
    // name, across both kinds of separator.
    const DllHandle library = dllmgr::LoadDllHandle("any\\where/foundation_sample.dll", false);
    EXPECT_EQ(library.handle, hosts);
    EXPECT_TRUE(library.already_loaded);
    // Succeeds but leaves the library loaded. The test then closes its own handle, or the library
    // would count as already loaded elsewhere in this process.
    EXPECT_TRUE(dllmgr::FreeDllHandle(library));
    EXPECT_EQ(find_loaded_library("foundation_sample.dll"), hosts);
    EXPECT_TRUE(close_library(hosts));
}

TEST(Libraries, ALaterProcessIsAskedFirstAndFreesItsOwn) {
    // Hands out its own address as the handle and opens nothing. Its first free fails and its
    // second succeeds, so a failed free must keep the entry for another try.
    struct Process : OvDllProcess {
        ModuleHandle load(const char*) override { return this; }
        bool free(ModuleHandle) override { return ++attempts == 2; }
        int attempts = 0;
    } process;
    dllmgr::register_process(&process);
    const DllHandle library = dllmgr::LoadDllHandle(kSampleLibrary, true);
    EXPECT_EQ(library.handle, &process);
    EXPECT_FALSE(dllmgr::FreeDllHandle(library));
    EXPECT_TRUE(dllmgr::FreeDllHandle(library));
    // The process is a local and has to be taken out before it goes out of scope.
    EXPECT_TRUE(dllmgr::unregister_process(&process));
    EXPECT_FALSE(dllmgr::unregister_process(&process));
}

TEST(Files, AreRenamedListedAndRemoved) {
    const ScratchDirectory scratch;
    // Renaming onto an existing name replaces it: "old" then holds "fresh", and "new" is gone.
    EXPECT_TRUE(rename_file(scratch.write("new", "fresh"), scratch.write("old", "stale")));
    EXPECT_TRUE(create_directories(scratch.path + "/a/b"));
    EXPECT_FALSE(create_directories(scratch.path + "/old"));
    // Sorted by name and not recursive, as "b" is missing.
    EXPECT_THAT(list_directory(scratch.path), ElementsAre("a", "old"));
    EXPECT_EQ(read_file(scratch.path + "/old"), "fresh");
    EXPECT_FALSE(read_file(scratch.path + "/a"));
    EXPECT_FALSE(write_file(scratch.path + "/a", "x"));
    // Takes a directory with its contents, which remove_entry refuses to do.
    EXPECT_TRUE(remove_path(scratch.path + "/a"));
    EXPECT_FALSE(path_exists(scratch.path + "/a"));
}

// Nothing that stands at the name is written through or removed beyond its own entry.
TEST(Files, AreReplacedWholeAndRemovedByTheirOwnNames) {
    const ScratchDirectory scratch;
    const std::string file = scratch.write("entry", "old"), directory = scratch.path + "/a";
    EXPECT_TRUE(replace_file(file, "new"));
    EXPECT_EQ(read_file(file), "new");
    ASSERT_TRUE(create_directories(directory));
    EXPECT_FALSE(replace_file(directory, "x"));
    EXPECT_FALSE(remove_entry(directory));
    // The failed replacement must leave no extra file behind.
    EXPECT_THAT(list_directory(scratch.path), ElementsAre("a", "entry"));
    EXPECT_TRUE(remove_entry(file));
    // A name that is already gone counts as removed.
    EXPECT_TRUE(remove_entry(file));
    EXPECT_FALSE(path_exists(file));
#ifndef _WIN32
    const std::string target = scratch.write("target", "kept"), link = scratch.path + "/link";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_TRUE(open_regular_file(link, "rb", Links::Followed));
    // Opening with "wb" through the link would empty the target; the last check finds it still
    // "kept".
    for (const char* mode : {"rb", "wb"}) EXPECT_FALSE(open_regular_file(link, mode, Links::Refused)) << mode;
    EXPECT_TRUE(remove_entry(link));
    EXPECT_EQ(read_file(target), "kept");
#endif
}

// A thread that starts after the main thread ended may take its place in memory, and is still not the main
// thread.
TEST(Threads, OnlyTheOneThatRecordedItselfIsTheMainThreadWhileItLives) {
    const auto on_a_thread = [](auto body) {
        bool is_main = false;
        // The join comes before the result is read, so a plain bool is enough.
        std::thread([&] { is_main = body(); }).join();
        return is_main;
    };
    EXPECT_TRUE(on_a_thread([] {
        recordMainThreadId();
        return is_main_thread();
    }));
    EXPECT_FALSE(is_main_thread());
    for (int later = 0; later < 4; ++later) EXPECT_FALSE(on_a_thread(is_main_thread)) << later;

    // Gives the role to the test's own thread, after the thread that held it has ended.
    recordMainThreadId();
    EXPECT_TRUE(is_main_thread());
    EXPECT_FALSE(on_a_thread(is_main_thread));
}

TEST(IdPool, ReusesTheLastReturnedIdAndRunsOut) {
    IdPool pool;
    for (int id = 0; id < 32767; ++id) ASSERT_EQ(pool.acquire(), id);
    // The second 7 and the 65535, which was not handed out, must be ignored. Otherwise 65535 or a
    // repeated 7 would come back below, where 7 and 3 are followed by 65535, the answer of an
    // empty pool.
    for (const int id : {3, 7, 7, 65535}) pool.release(static_cast<uint16_t>(id));
    for (const int id : {7, 3, 65535}) EXPECT_EQ(pool.acquire(), id);
}

}  // namespace orvane

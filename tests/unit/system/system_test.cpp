/*
 * Tests the platform layer against the real system: paths, files, libraries, child processes,
 * locale-free formatting and threads. Much of it works in a temporary folder with a name outside
 * ASCII, into which the built test programs and libraries are copied before they are run or
 * loaded. The child program and the small libraries give fixed answers, so a right result shows
 * that the intended file was reached. Locale and current directory belong to the whole process, so
 * tests that change them put them back.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <clocale>
#include <cstdarg>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/c_locale.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/native.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/thread.h"

namespace orvane {
namespace {

using testing::ElementsAre;

// Where the build leaves the test programs: beside this one.
std::string beside_this_program(std::string_view name) {
    // The name is appended directly, so this relies on path_directory keeping the separator at the
    // end.
    return std::string(path_directory(getExecutablePath())) + std::string(name);
}

// A new folder whose name is not ASCII, removed with all it holds.
struct ForeignFolder {
    ForeignFolder() { EXPECT_TRUE(create_directories(path)); }
    ~ForeignFolder() {
        // Removal is itself checked. Windows does not delete a library that is still loaded, so a
        // test must close its library before the folder goes out of scope.
        EXPECT_TRUE(remove_path(path));
        EXPECT_FALSE(path_exists(path));
    }

    // Returns the copy's path.
    std::string copy(const std::string& file) const {
        const std::string copy = path + "/" + std::string(path_file_name(file));
        std::error_code error;
        // The conversion matters on Windows, where a path made from a plain narrow string is read
        // in the system's code page and not as UTF-8.
        std::filesystem::copy_file(native::to_path(file), native::to_path(copy), error);
        EXPECT_FALSE(error) << file;
        return copy;
    }

    // The random number keeps runs at the same time apart. As a member with an initialiser, the
    // path is ready before the constructor's body creates the folder.
    const std::string path = get_temp_directory() + "/orvane-\xC3\xA9t\xC3\xA9-\xE6\x96\x87\xE5\xAD\x97-" +
                             std::to_string(std::random_device()());
};

TEST(Paths, NameThisProgramAsAnExistingFile) {
    EXPECT_THAT(std::string(path_file_name(getExecutablePath())), testing::StartsWith("system_tests"));
    EXPECT_TRUE(is_regular_file(getExecutablePath()));
    // The platform code is part of this program here, so its module is the executable; the test of
    // the deep library covers the case where the two differ.
    EXPECT_EQ(getModulePath(), getExecutablePath());
    EXPECT_TRUE(is_directory(getCurrentDirectory()));
    EXPECT_TRUE(is_directory(get_temp_directory()));
}

TEST(Paths, AreNormalisedWithoutTheFileSystem) {
    // A ".." removes the name before it, but with none left to remove it stays: in "../a/../../b"
    // the first ".." after "a" cancels it and the second is kept, giving "../../b".
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\a\\.\\b//..\\c", "C:/a/c"},
        {"../a/../../b", "../../b"},
        {"d:/x/\xC3\xA9t\xC3\xA9/../y", "d:/x/y"},
    };
    for (const auto& [path, normal] : cases) EXPECT_EQ(normalize_path(path), normal) << path;
}

TEST(Files, KeepNamesOutsideAscii) {
    const ForeignFolder folder;
    const std::string file = folder.path + "/\xF0\x9F\x93\x84 r\xC3\xA9sum\xC3\xA9.txt";
    // Nine bytes that text mode on Windows would alter: it turns line ends into other lengths and
    // takes 0x1A for the end of the file.
    EXPECT_TRUE(write_file(file, "one\r\ntwo\x1A"));
    EXPECT_EQ(file_size(file), 9u);
    EXPECT_EQ(read_file(file), "one\r\ntwo\x1A");
    EXPECT_THAT(list_directory(folder.path), ElementsAre("\xF0\x9F\x93\x84 r\xC3\xA9sum\xC3\xA9.txt"));

    // The target exists already, so the rename has to replace its content and not fail.
    EXPECT_TRUE(write_file(folder.path + "/old", "stale"));
    EXPECT_TRUE(rename_file(file, folder.path + "/old"));
    EXPECT_EQ(read_file(folder.path + "/old"), "one\r\ntwo\x1A");
    EXPECT_FALSE(path_exists(file));
    // The name has a zero byte after "/old". Cut there, it would open the file that exists, so it
    // must be refused as a whole.
    EXPECT_FALSE(open_file(folder.path + std::string("/old\0x", 6), "rb"));
}

TEST(Files, ProgramsAndLibrariesRunFromThere) {
    const ForeignFolder folder;
    const std::string here(path_directory(getExecutablePath()));
    const std::string child = folder.copy(find_program("system_child", {here}));
    const std::string built_library = beside_this_program("system_sample.dll");
    // The build leaves either a .dll or a .so. Whichever is copied, it is opened below by its .dll
    // name, so the loader has to find the system's own form of the name.
    folder.copy(is_regular_file(built_library) ? built_library : beside_this_program("system_sample.so"));

    EXPECT_EQ(run_filter(child, {"echo", "x"}, "in"), "[x]in");
    LibraryError error;
    const ModuleHandle library = open_library(folder.path + "/system_sample.dll", error);
    ASSERT_TRUE(library) << error.reason;
    EXPECT_EQ(reinterpret_cast<int (*)()>(find_library_symbol(library, "sample_answer"))(), 42);
    EXPECT_TRUE(close_library(library));
}

TEST(Paths, OfALibraryDeeperThanTheShortLimitComeWhole) {
    const ForeignFolder folder;
    std::string deep = folder.path;
    int levels = 0;
    // Each level adds 41 characters. From a folder path of 60, six levels reach 306. The count is
    // kept for taking the levels down again.
    for (; deep.size() < 300; ++levels) deep += "/" + std::string(40, 'd');
    ASSERT_TRUE(create_directories(deep));
    const std::string built = beside_this_program("system_module_path.dll");
    const std::string copy =
        folder.copy(is_regular_file(built) ? built : beside_this_program("system_module_path.so"));
    const std::string moved = deep + "/" + std::string(path_file_name(copy));
    ASSERT_TRUE(rename_file(copy, moved));

    LibraryError error;
    const ModuleHandle library = open_library(moved, error);
    ASSERT_TRUE(library) << error.reason;
    // The text lives in a static string inside the library, so it is copied into a std::string
    // before closing the library can take that memory away.
    std::string reported = reinterpret_cast<const char* (*)()>(find_library_symbol(library, "module_path"))();
    EXPECT_TRUE(close_library(library));
    // Listing a folder stops at the short limit on some systems: the deep ones are emptied one by one.
    EXPECT_TRUE(remove_path(moved));
    std::filesystem::path level = native::to_path(deep);
    // Goes from the deepest folder upwards, since a folder must be empty to be removed, and stops
    // after as many steps as were added. The foreign folder itself is left to its destructor.
    for (; levels > 0; --levels, level = level.parent_path()) {
        std::error_code ignored;
        std::filesystem::remove(level, ignored);
    }
    std::string expected = moved;
    // Systems differ in the separator they report, so both sides are brought to forward slashes
    // before the comparison.
    for (std::string* text : {&reported, &expected}) std::replace(text->begin(), text->end(), '\\', '/');
    EXPECT_EQ(reported, normalize_path(expected));
}

TEST(Files, ThePageCompilerReadsAndWritesThere) {
    const ForeignFolder folder;
    const std::string ofbs = find_program("ofbs", {std::string(path_directory(getExecutablePath()))});
    ASSERT_FALSE(ofbs.empty());
    const std::string page = "<p class=a>\xE6\x96\x87\xE5\xAD\x97</p><script>let a = 1;</script>";
    const std::string source = folder.path + "/\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8 one.html";
    ASSERT_TRUE(write_file(source, page));

    // An empty text means that the compiler ran and printed nothing; a program that could not
    // start would give no value at all, which does not equal "".
    EXPECT_EQ(run_filter(ofbs, {"--src", source, "--out", folder.path + "/\xE6\x96\x87.bin"}, ""), "");
    const std::optional<std::string> compiled = read_file(folder.path + "/\xE6\x96\x87.bin");
    ASSERT_TRUE(compiled);
    // The same page sent through the standard streams must give the same bytes, so neither the
    // file names nor the way of transport may show in the result.
    EXPECT_EQ(*compiled, run_filter(ofbs, {"--src", "stdin", "--out", "stdout"}, page));
    EXPECT_THAT(list_directory(folder.path),
                ElementsAre("\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB8 one.html", "\xE6\x96\x87.bin"));
}

TEST(Libraries, FindTheirImportsBesideThemThroughARelativePath) {
    const ForeignFolder folder;
    const std::string suffix = is_regular_file(beside_this_program("system_dependent.dll")) ? ".dll" : ".so";
    // The import comes from a subfolder of the build, so it lies beside the dependent library only
    // after both copies. The answer 42 is the import's 41 plus 1.
    folder.copy(beside_this_program("imports/system_dependency" + suffix));
    folder.copy(beside_this_program("system_dependent" + suffix));

    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(native::to_path(std::string(path_directory(folder.path))));
    LibraryError error;
    const ModuleHandle library =
        open_library("./" + std::string(path_file_name(folder.path)) + "/system_dependent" + suffix, error);
    // Restored before the assertion, which would leave the test at once on failure and let later
    // tests run in the wrong directory.
    std::filesystem::current_path(previous);
    ASSERT_TRUE(library) << error.reason;
    EXPECT_EQ(reinterpret_cast<int (*)()>(find_library_symbol(library, "dependent_answer"))(), 42);
    EXPECT_TRUE(close_library(library));
}

TEST(Libraries, LoadByTheirWindowsNameAndFindTheirExports) {
    const std::string path = beside_this_program("system_sample.dll");
    LibraryError error;
    const ModuleHandle library = open_library(path, error);
    ASSERT_TRUE(library) << error.reason;
    EXPECT_EQ(reinterpret_cast<int (*)()>(find_library_symbol(library, "sample_answer"))(), 42);
    EXPECT_FALSE(find_library_symbol(library, "absent"));
    // The lookup must not hold the library: after it, a single close is enough for the library to
    // be gone.
    EXPECT_EQ(find_loaded_library("system_sample.dll"), library);
    EXPECT_TRUE(close_library(library));
    EXPECT_FALSE(find_loaded_library("system_sample.dll"));

    EXPECT_FALSE(open_library(beside_this_program("absent.dll"), error));
    EXPECT_NE(error.code, 0);
    // An empty name must fail too, and not return a handle to the running program as some system
    // loaders do.
    EXPECT_FALSE(open_library("", error));
}

OV_PRINTF(3, 4) int formatted_into(char* text, size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = vformat_c_locale(text, size, format, arguments);
    va_end(arguments);
    return length;
}

// For short texts: 128 bytes hold the results expected here, and a longer one would be cut without
// notice. A negative length comes back as "failed", which matches no expected text.
OV_PRINTF(1, 2) std::string formatted(const char* format, ...) {
    char text[128];
    va_list arguments;
    va_start(arguments, format);
    const int length = vformat_c_locale(text, sizeof text, format, arguments);
    va_end(arguments);
    return length >= 0 ? text : "failed";
}

// Formats twice, first without a buffer to learn the length, then into a string of that size. The
// first pass uses up its argument list, hence the copy. The extra byte in the second call is the
// string's own terminator, and a negative length never becomes a size.
std::string formatted_wide(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = vformat_c_locale(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string text(length > 0 ? length : 0, '\0');
    if (length > 0) vformat_c_locale(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return length >= 0 ? text : "failed";
}

TEST(Formatting, LeavesTheHostsLocaleAloneWhileThreadsFormat) {
    const char* chosen = nullptr;
    for (const char* name : {"de_DE.UTF-8", "German_Germany.1252", "de-DE"}) {
        if (!chosen) chosen = std::setlocale(LC_ALL, name);
    }
    if (!chosen) GTEST_SKIP() << "This system has no locale with a decimal comma.";
    // Copied because setlocale returns storage that a later call may overwrite.
    const std::string host_locale = chosen;
    char host_text[16];
    // The C library's own formatting shows that the comma is really in force; otherwise the checks
    // below would prove nothing.
    std::snprintf(host_text, sizeof host_text, "%.1f", 2.5);
    EXPECT_STREQ(host_text, "2,5");

    // Fields of every kind around the floating-point ones, and text that has commas of its own.
    const std::string expected = "a,b  1.5%|-0012|x y|1099511627776|7|c|1.000000e+10|0x1p+0| 3.25";
    std::atomic<int> wrong{0};
    std::atomic<bool> go{false};
    // Both threads wait for the flag, so that their loops overlap; a formatter that switched the
    // locale of the whole process for a moment would then disturb the other thread or the host.
    const auto format_many = [&wrong, &go, &expected] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < 20000; ++i) {
            if (formatted("a,b%5.1f%%|%0*d|%s|%lld|%zu|%c|%e|%a|%*.*Lf", 1.5, 5, -12, "x y", 1LL << 40,
                          size_t{7}, 'c', 1e10, 1.0, 5, 2, 3.25L) != expected) {
                ++wrong;
            }
        }
    };
    std::thread other(format_many);
    go = true;
    format_many();
    other.join();
    EXPECT_EQ(wrong, 0) << formatted("a,b%5.1f%%|%0*d|%s|%lld|%zu|%c|%e|%a|%*.*Lf", 1.5, 5, -12, "x y",
                                     1LL << 40, size_t{7}, 'c', 1e10, 1.0, 5, 2, 3.25L);

    // A text longer than the buffer is cut and counted whole.
    char cut[8];
    // The full text "1.250;2.500" has 11 characters, and the buffer of 8 takes 7 of them and the
    // terminator.
    EXPECT_EQ(formatted_into(cut, sizeof cut, "%.3f;%.3f", 1.25, 2.5), 11);
    EXPECT_STREQ(cut, "1.250;2");

    // With a null name setlocale only asks, so this reads the locale without changing it.
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), host_locale);
    std::snprintf(host_text, sizeof host_text, "%.1f", 2.5);
    EXPECT_STREQ(host_text, "2,5");
    std::setlocale(LC_ALL, "C");
}

TEST(Formatting, KeepsTheDecimalPointUnderTheHostsLocale) {
    // Names of a locale with a decimal comma, for Linux and for Windows.
    const char* chosen = nullptr;
    for (const char* name : {"de_DE.UTF-8", "German_Germany.1252"}) {
        if (!chosen) chosen = std::setlocale(LC_ALL, name);
    }
    if (!chosen) GTEST_SKIP() << "This system has no locale with a decimal comma.";
    EXPECT_EQ(formatted("%.2f|%g", 1.5, 0.25), "1.50|0.25");
    // A negative width given through an asterisk means left alignment with its absolute value: "a"
    // and then 4999 spaces.
    EXPECT_EQ(formatted_wide("%*d|%.*f|%-*x|", 5000, 1, 2, 1.5, -5000, 0xau),
              std::string(4999, ' ') + "1|1.50|a" + std::string(4999, ' ') + "|");
    std::setlocale(LC_ALL, "C");
}

TEST(Formatting, PadsIntegerFieldsOfAnyWidth) {
    constexpr int kWide = 5000;
    // Three short of the width, because the values "-42", "123" and "abc" take three characters
    // each.
    const std::string spaces(kWide - 3, ' ');
    const std::string zeros(kWide - 3, '0');
    // The rows mix what C asks of wide fields. With a precision the zero flag is ignored, so 300,
    // cut by "hh" to 300 - 256 = 44, is padded with spaces. The sign stands outside the digits
    // that a precision counts, and "0X" inside the width: 2 + 4997 + 3 = 5002. The tie 0.25 rounds
    // to the even 0.2. Wide characters and plain fields stand beside the padded ones to show that
    // the arguments stay in step.
    const struct {
        std::string text, expected;
    } cases[] = {
        {formatted_wide("%*d", kWide, -42), spaces + "-42"},
        {formatted_wide("%-*u|", kWide, 123u), "123" + spaces + "|"},
        {formatted_wide("%*lld|", -kWide, -12ll), "-12" + spaces + "|"},
        {formatted_wide("%0*x", kWide, 0xabcu), zeros + "abc"},
        {formatted_wide("%#0*X", kWide + 2, 0xabcu), "0X" + zeros + "ABC"},
        {formatted_wide("%+.*d", kWide, 123), "+" + zeros + "123"},
        {formatted_wide("%0*.2hhd", kWide, 300), std::string(kWide - 2, ' ') + "44"},
        {formatted_wide("%s %*zu %.*s %c%%", "a", kWide, size_t{7}, 2, "xyz", 'q'),
         "a " + std::string(kWide - 1, ' ') + "7 xy q%"},
        {formatted_wide("%*d|%5d|%.1f", 3, 1, 2, 0.25), "  1|    2|0.2"},
        {formatted_wide("%C%S|%*d", L'w', L"ide", 3 - kWide, 1), "wide|1" + std::string(kWide - 4, ' ')},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
    EXPECT_EQ(formatted_wide("%*d", 20'000'000, 1).size(), 20'000'000u);
}

class Filter : public testing::Test {
protected:
    // The empty and the absent folder come first, so the search has to pass over both before it
    // finds the program.
    const std::string child =
        find_program("system_child", {"", "/absent", std::string(path_directory(getExecutablePath()))});
};

TEST_F(Filter, PassesArgumentsAsTheyStandAndAMegabyteBothWays) {
    ASSERT_FALSE(child.empty());
    // Spaces, quotes and backslashes must survive where a system passes one command line that the
    // child splits again, and the variable names must reach it unexpanded, as no shell may take
    // part.
    const std::vector<std::string> arguments = {"echo",       "two words",  "",
                                                "\"quoted\"", "trailing\\", "back\\\\\"slashes",
                                                "%PATH%",     "$HOME",      "\xE6\x96\x87 \xC3\xA9"};
    std::string input;
    while (input.size() < (1 << 20)) input += "0123456789abcdef";
    std::string errors;
    const std::string output = run_filter(child, arguments, input, &errors).value_or("not started");
    const std::string echoed =
        "[two words][][\"quoted\"][trailing\\][back\\\\\"slashes][%PATH%][$HOME][\xE6\x96\x87 \xC3\xA9]";
    EXPECT_EQ(output.substr(0, echoed.size()), echoed);
    // The smaller of the two sizes keeps substr from throwing when the output is too short.
    // Comparing inside EXPECT_TRUE prints a byte count on failure instead of two megabytes.
    EXPECT_TRUE(output.substr(std::min(echoed.size(), output.size())) == input) << output.size() << " bytes";
    // The child writes 2^18 bytes of errors before it reads any input, so the parent must go on
    // draining them though it keeps just the first part.
    EXPECT_EQ(errors, std::string(kKeptFilterErrors, 'e'));
}

TEST_F(Filter, EndsWhenTheChildQuitsEarlyOrCannotStart) {
    ASSERT_FALSE(child.empty());
    // The input is more than a pipe holds and the child never reads it, so the write breaks off
    // midway. That must neither hang nor lose the output.
    EXPECT_EQ(run_filter(child, {"quit"}, std::string(1 << 20, 'x')), "bye");
    // No value stands for a program that did not start, as distinct from one that printed nothing.
    EXPECT_EQ(run_filter(beside_this_program("absent"), {}, "x"), std::nullopt);
    EXPECT_EQ(find_program("absent", {std::string(path_directory(getExecutablePath()))}), "");
}

TEST(Thread, RunsNamedOnAStackOfItsOwn) {
    constexpr size_t kStackBytes = 3 << 20;
    StackLimits limits;
    uintptr_t frame = 0;
    uint32_t id = 0;
    Thread thread;
    // The system may shorten the name, but starting must still succeed. The closure writes to
    // locals of this test, so they may be read only after the join.
    ASSERT_TRUE(thread.start("a name longer than the system takes", kStackBytes, [&] {
        limits = current_stack_limits();
        frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
        id = getCurrentThreadId();
    }));
    // A thread object that was started and not yet joined refuses a second start.
    EXPECT_FALSE(thread.start("twice", kStackBytes, [] {}));
    thread.join();
    EXPECT_GE(limits.high - limits.low, kStackBytes);
    // The stack grows downwards, so a frame near the thread's start must lie in the upper half of
    // the requested size.
    EXPECT_GT(frame, limits.low + kStackBytes / 2);
    EXPECT_LT(frame, limits.high);
    EXPECT_NE(id, getCurrentThreadId());
}

}  // namespace
}  // namespace orvane

// Extension libraries as a page and a host see them.
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "library/probe.h"
#include "platform/library.h"
#include "quickjs.h"
#include "support/RecordingHost.h"

namespace {
std::vector<std::string> g_probe_notes;
}

void probe_note(const char* text) {
    g_probe_notes.emplace_back(text);
}

// Found in the program when the library of that name is refused.
extern "C" OV_API OvLibInfo* reg_spoilt() {
    static OvLibInfo info = [] {
        OvLibInfo spoilt = *reg_builtin();
        spoilt.un_lib_size = 135;
        return spoilt;
    }();
    return &info;
}

namespace orvane::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::vector<std::string> take_notes() {
    return std::exchange(g_probe_notes, {});
}

bool is_loaded(const std::string& name) {
    return find_loaded_library(name + ".dll") != nullptr;
}

class Extensions : public testing::Test {
protected:
    void SetUp() override {
        page.eval("clearlibpath(); addlibpath('" PROBE_DIR
                  "'); var seen = []; var lib = loadlib('probe'); 0");
        ASSERT_THAT(take_notes(), ElementsAre("created"));
    }
    void TearDown() override {
        host.reset();
        take_notes();
        EXPECT_FALSE(is_loaded("probe"));
    }

    // Each script, with what it gives or "!" and the message that it throws.
    void expect_results(std::initializer_list<std::pair<std::string, std::string>> cases) {
        for (const auto& [code, expected] : cases) {
            EXPECT_EQ(page.eval("try { " + code + " } catch (error) { '!' + error.message }"), expected)
                << code;
        }
    }

    void collect_garbage() {
        void* vm[2];
        ASSERT_TRUE(OvGetWindowVM(page.handle, vm));
        JS_RunGC(static_cast<JSRuntime*>(vm[0]));
    }

    std::optional<RecordingHost> host{std::in_place};
    TestWindow& page = host->show("<body></body>");
};

TEST_F(Extensions, EveryTypeGoesThereAndBack) {
    expect_results({
        {"[lib.name, lib.version, lib.hd_version, lib.cp_time].join()", "Probe,2.5,0.1.3,"},
        {"[lib.echoBool(true), lib.echoBool(false)].join()", "true,false"},
        {"[lib.echoUint8(300), lib.echoInt8(200), lib.echoInt16(40000), lib.echoInt32(-7.9)].join()",
         "44,-56,-25536,-7"},
        {"lib.echoInt64(-(2 ** 40)) === -(2 ** 40) && lib.echoDouble(0.1) === 0.1", "true"},
        {"lib.echoFloat(0.1) === Math.fround(0.1)", "true"},
        {"['é\\0cut', '', 'b'].map(text => lib.echoString(text)).join()", "é,,b"},
        // What has no UTF-8 form reaches the library as U+FFFD; a pair stays one character.
        {"lib.echoString('a\\uD800b\\uDFFF\\uD83D\\uDE00') === 'a\\uFFFDb\\uFFFD\\u{1F600}'", "true"},
        {"new Uint8Array(lib.echoBuffer(new Uint8Array([1, 0, 255]).buffer)).join()", "1,0,255"},
        {"[lib.echoBuffer(new ArrayBuffer(0)), lib['']()].map(String).join()", "null,undefined"},
        {"lib.types(0)", ""},
        {"lib.types(0, 1, 2n, 1.5, 'a', true, new ArrayBuffer(1), {})", "7 7 8 9 1 10 11 "},
        {"lib.setGlobal(); fromNative", "hello"},
        {"lib.echoList(1)", "undefined"},
    });
    EXPECT_THAT(host->take_problems(), ElementsAre(HasSubstr("OvLibModule::CallFun unkonw resoult type:12")));
}

TEST_F(Extensions, WrongArgumentsThrow) {
    expect_results({
        {"lib.echoBool()", "!function:echoBool expect param number 1 ,bug got 0"},
        {"lib.types()", "!function:types expect at lest param number 1 ,bug got 0"},
        {"lib.echoBool(1)", "!function:echoBool  param:0 expect bool"},
        {"lib.echoFloat('1')", "!function:echoFloat  param:0 expect number"},
        {"lib.echoString(1)", "!function:echoString  param:0 expect string"},
        {"lib.echoBuffer(new Uint8Array(1))", "!function:echoBuffer  param:0 expect ArrayBuffer"},
        {"lib.peek(1)", "!function:peek  param:0 expect object"},
        {"lib.echoNone(1)", "!function:echoNone  param:0 unknow type:0"},
        {"lib.types(0, 'a', null)", "!function:types  param:1 unknown type"},
        {"lib.addEventListener('a')", "!addEventListener expect param number 2 ,bug got 1"},
        {"lib.addEventListener(1, Date)", "!addEventListener expect param 1 type string "},
        {"lib.removeEventListener('a', 1)", "!removeEventListener expect param 2 type function"},
        {"lib.removeEventListener('', Date)", "!AddListener str_event_name is empty"},
        {"lib.answer = null", "!delegate:answer expect function type"},
    });
}

TEST_F(Extensions, EachCustomValueIsReleasedOnce) {
    expect_results({
        {"var kept = lib.make(1); [lib.peek(kept), lib.peek({}), kept.isNull(), kept.libName()].join()",
         "1,null,false,probe"},
        {"lib.make(2); var built = loadlib('builtin'); built.make(3).libName()", "builtin"},
    });
    collect_garbage();
    EXPECT_THAT(take_notes(), testing::UnorderedElementsAre("release 2", "created", "release 3"));
    page.destroy();
    EXPECT_THAT(take_notes(), ElementsAre("reset", "reset", "release 1"));
    EXPECT_THAT(host->take_problems(), IsEmpty());
}

TEST_F(Extensions, TheResultOfADelegateOutlivesTheCall) {
    static OvLibDelegateCallBack call;
    static uint32_t magic;
    static OvLibFunDesc delegate{"answer"};
    static OvLibInfo info{.un_lib_size = sizeof info, .n_delegate_count = 1, .p_delegate_list = &delegate};
    info.pfun_hd_version_ = info.pfun_name_ = [] { return OV_LIB_VERSION; };
    info.pfun_set_delegate_ = [](const char*, OvLibDelegateCallBack entry, uint32_t given) {
        call = entry, magic = given;
    };
    ASSERT_TRUE(orvane_register_static_lib("asker", &info));

    page.eval("loadlib('asker').answer = () => lib.make(8); 0");
    const OvLibValue* custom = call(magic, nullptr);
    collect_garbage();
    EXPECT_EQ(*static_cast<int*>(custom->p_data), 8);
    // Each answer, with the type that the library sees and its size.
    const std::tuple<const char*, uint32_t, uint64_t> answers[] = {
        {"{}", LIB_TYPE_NONE, 0},      {"3", LIB_TYPE_INT64, 8},
        {"2.5", LIB_TYPE_DOUBLE, 8},   {"false", LIB_TYPE_BOOL, 1},
        {"'abc'", LIB_TYPE_STRING, 3}, {"new ArrayBuffer(2)", LIB_TYPE_ARRAY_BUFFER, 2},
        {"({})", LIB_TYPE_CUSTOM, 0},
    };
    for (const auto& [answer, type, size] : answers) {
        page.eval(std::string("loadlib('asker').answer = () => ") + answer + "; 0");
        const OvLibValue* result = call(magic, nullptr);
        EXPECT_EQ(std::pair(result->un_type, result->un_size), std::pair(type, size)) << answer;
    }
    collect_garbage();
    EXPECT_THAT(take_notes(), ElementsAre("release 8"));

    // Here no call of the engine's surrounds the unloading.
    page.eval("loadlib('asker').answer = () => unloadlib('asker') && unloadlib('probe') && 'bye'; 0");
    EXPECT_STREQ(static_cast<char*>(call(magic, nullptr)->p_data), "bye");
    EXPECT_EQ(call(magic, nullptr), nullptr);
    EXPECT_TRUE(is_loaded("probe"));
    host->run_frames();
    EXPECT_THAT(take_notes(), ElementsAre("reset", "unload"));
}

TEST_F(Extensions, ListenersAndDelegatesRunInsideTheCall) {
    expect_results({
        {"function note(...all) { seen.push(all.join('/') + (this === note)) }"
         "lib.addEventListener('ping', () => { lib.removeEventListener('ping', note); throw new "
         "Error('dropped') });"
         "lib.addEventListener('ping', note); lib.addEventListener('ping', note);"
         "lib.raise(1, 2, 'x'); lib.raise(2); seen.join()",
         "1/2/xtrue,1/2/xtrue"},
        {"lib.addEventListener('ping', note); lib.removeAllEventListener(); lib.raise(3); seen.length", "2"},
        {"lib.answer", "null"},
        {"lib.answer = (a, b) => a + b; [lib.ask(1, 2), lib.ask(1, 0.5), lib.ask('a', 'b'), lib.answer(2, "
         "2)].join()",
         "3,1.5,ab,4"},
        {"lib.answer = again => { if (!again) return 'inner'; lib.ask(false) }; lib.ask(true)", "null"},
    });
    EXPECT_THAT(host->take_problems(), IsEmpty());
    expect_results({{"lib.answer = () => { throw new Error('no answer') }; lib.ask()", "null"}});
    EXPECT_THAT(host->take_problems(), Contains(HasSubstr("Exception On delegate:answer call un_index:22 ")));
    EXPECT_THAT(host->script_errors, ElementsAre(HasSubstr("no answer")));
}

TEST_F(Extensions, CallsFromAnotherThreadWaitForTheTick) {
    const std::string listen =
        "lib.addEventListener('ping', (...all) => seen.push('event ' + all));"
        "lib.answer = (...all) => seen.push('delegate ' + all);";
    EXPECT_EQ(page.eval(listen + "lib.fromThread(1, 'copied'); seen.length"), "0");
    host->run_frames();
    EXPECT_EQ(page.eval("seen.splice(0).join(';')"), "event 1,copied;delegate 1,copied");
    EXPECT_THAT(take_notes(), ElementsAre("frame"));

    page.eval("lib.fromThread(2); unloadlib('probe'); lib = loadlib('probe');" + listen + "0");
    host->run_frames();
    EXPECT_EQ(page.eval("seen.length"), "0") << "the calls were meant for the old module";
    page.eval("lib.fromThread(3, 'still queued at shutdown')");
}

TEST_F(Extensions, AListenerMayUnloadItsLibrary) {
    page.eval(
        "function arm(event) { lib.addEventListener(event, () => seen.push(unloadlib('probe')));"
        "                      lib.addEventListener(event, () => seen.push('too late')) }");
    EXPECT_EQ(page.eval("arm('ping'); lib.raise(0); seen.join()"), "true");
    EXPECT_THAT(take_notes(), ElementsAre("reset", "unload"));
    EXPECT_FALSE(is_loaded("probe"));

    page.eval("lib = loadlib('probe'); arm('frame')");
    host->run_frames(2);
    EXPECT_THAT(take_notes(), ElementsAre("created", "reset", "frame", "unload"));

    expect_results(
        {{"lib = loadlib('probe'); lib.answer = () => { unloadlib('probe'); lib = loadlib('probe'); return "
          "'ok' };"
          "lib.ask() + lib.echoInt8(1)",
          "ok1"}});
    EXPECT_THAT(take_notes(), ElementsAre("created", "reset", "created"));
}

TEST_F(Extensions, AnUnloadedModuleObjectNeverReachesAnother) {
    page.eval("unloadlib('probe'); var next = loadlib('builtin'); next.answer = Date; 0");
    EXPECT_THAT(page.eval("lib.echoBool(true)"), HasSubstr("LibModuleFunCall Cannot found module magic:"));
    EXPECT_THAT(page.eval("lib.removeAllEventListener()"),
                HasSubstr(" removeAllEventListener Cannot found module magic:"));
    expect_results({{"lib.answer = Array; [lib.answer, next.answer === Date, unloadlib('probe')].join()",
                     ",true,false"}});
}

TEST_F(Extensions, EveryMagicFindsItsMemberUntilTheTableIsFull) {
    // With the probe's members, more than the table holds; most of them lie beyond the signed 16-bit range.
    static std::vector<std::string> names;
    static std::vector<OvLibFunDesc> functions(65535);
    static OvLibValue result;
    static OvLibInfo info{.un_lib_size = sizeof info,
                          .n_fun_count = static_cast<int32_t>(functions.size()),
                          .p_fun_list = functions.data()};
    info.pfun_call_ = [](const char* name, OvLibParams*) {
        LibValueSet(result, name);
        return &result;
    };
    info.pfun_hd_version_ = info.pfun_name_ = [] { return OV_LIB_VERSION; };
    for (size_t index = 0; index < functions.size(); ++index) names.push_back("f" + std::to_string(index));
    for (size_t index = 0; index < functions.size(); ++index) {
        functions[index] = {names[index].c_str(), nullptr, 0,
                            index + 1 < functions.size() ? &functions[index + 1] : nullptr};
    }
    ASSERT_TRUE(orvane_register_static_lib("many", &info));

    expect_results({
        {"var many = loadlib('many'); [many.f0(), many.f40000(), many.f65000(), lib.echoInt8(1)].join()",
         "f0,f40000,f65000,1"},
        {"many.f65534()", "!LibModuleFunCall Cannot found module magic:65535"},
        {"many.removeAllEventListener()", "! removeAllEventListener Cannot found module magic:65535"},
    });
    EXPECT_THAT(host->take_problems(),
                Contains(HasSubstr("load lib module function numbers more than 65535!!!!!!!!")));
    // Every magic that was given out comes back.
    expect_results(
        {{"unloadlib('many'); many = loadlib('many'); [many.f0(), many.f65000()].join()", "f0,f65000"}});
    LibValueClear(result);
}

TEST_F(Extensions, PagesShareALibrary) {
    expect_results({{"lib === loadlib('probe.dll') && lib === loadlib('plugins\\\\probe.x64.dll')", "true"}});
    page.eval("unloadlib('probe')");
    TestWindow& other = host->show("<body></body>");
    take_notes();

    page.eval("loadlib('probe', 'hollow;absent'); 0");
    EXPECT_THAT(host->take_problems(),
                ElementsAre(HasSubstr("LoadSharedLibModule :probe error,can not loaded depend lib:absent")));
    other.eval("loadlib('probe'); 0");
    host->run_frames();
    page.eval("unloadlib('probe')");
    EXPECT_THAT(take_notes(), ElementsAre("created", "created", "frame", "frame", "reset"));

    host->show("<body></body>");
    EXPECT_THAT(take_notes(), Contains("created").Times(1));
    other.destroy();
    EXPECT_THAT(take_notes(), ElementsAre("reset"));
    EXPECT_TRUE(is_loaded("probe") && is_loaded("hollow"));
    page.eval("loadlib('probe'); unloadlib('probe')");
    EXPECT_THAT(take_notes(), ElementsAre("created", "reset", "unload"));
    EXPECT_FALSE(is_loaded("probe") || is_loaded("hollow"));
}

TEST_F(Extensions, AFailedLoadLeavesNothingLoaded) {
    expect_results({{"loadlib('absent', 'hollow')", "null"}, {"loadlib('hollow')", "null"}});
    EXPECT_THAT(host->take_problems(),
                ElementsAre(HasSubstr("can not found library informaiton:absent for each path:"),
                            HasSubstr("lib module can not load lib:hollow process:reg_hollow "),
                            HasSubstr("informaiton:hollow")));
    EXPECT_FALSE(is_loaded("hollow"));

    // The file's record is refused, and then the program's.
    expect_results({{"loadlib('spoilt', 'hollow')", "null"}});
    EXPECT_THAT(
        host->take_problems(),
        ElementsAre(HasSubstr("version error lib_ver:0.1.4 cur_ver:0.1.3"),
                    HasSubstr("LoadSharedLibModule lib:spoilt error please make sure you lib namespace "
                              "was spoilt"),
                    HasSubstr("size  error lib_size:135 cur_size:136"),
                    HasSubstr("ImportLibModule lib:spoilt error"), HasSubstr("informaiton:spoilt")));
    EXPECT_FALSE(is_loaded("spoilt") || is_loaded("hollow"));
}

// The system's loader reads whatever the name leads to, and waits for good on a pipe that nobody writes: only
// a regular file is given to it, and anything else is refused as a file that holds no library is.
TEST_F(Extensions, OnlyARegularFileIsLoaded) {
#ifdef _WIN32
    GTEST_SKIP() << "makes a pipe among files";
#else
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("orvane-pipes-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_EQ(mkfifo((folder / "piped.so").c_str(), 0600), 0);
    std::filesystem::create_symlink("piped.so", folder / "linked.so");
    // Lets a loader that waits on the pipe go on, and tells that it had to.
    std::atomic<bool> loaded = false, freed = false;
    std::thread writer([&] {
        while (!loaded) {
            if (const int pipe = open((folder / "piped.so").c_str(), O_WRONLY | O_NONBLOCK); pipe >= 0) {
                freed = true;
                close(pipe);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    page.eval("addlibpath('" + folder.string() + "'); 0");
    expect_results({{"loadlib('piped')", "null"}, {"loadlib('linked')", "null"}});
    loaded = true;
    writer.join();
    std::filesystem::remove_all(folder);

    EXPECT_FALSE(freed);
    EXPECT_THAT(host->take_problems(),
                ElementsAre(HasSubstr("can not found library informaiton:piped for each"),
                            HasSubstr("can not found library informaiton:linked")));
    const std::vector<std::string> log = host->take_log();
    for (const char* name : {"piped.so", "linked.so"})
        EXPECT_THAT(log, Contains(HasSubstr((folder / name).string() + ": not a regular file")));
#endif
}

TEST_F(Extensions, BadRecordsAreRefused) {
    const auto refusal = [&](auto spoil) {
        OvLibInfo info = *reg_builtin();
        spoil(info);
        EXPECT_FALSE(orvane_register_static_lib("bad", &info));
        return host->take_problems().at(0);
    };
    EXPECT_THAT(refusal([](OvLibInfo& info) { info.un_lib_size = 135; }),
                HasSubstr("size  error lib_size:135 cur_size:136"));
    EXPECT_THAT(refusal([](OvLibInfo& info) { info.pfun_name_ = nullptr; }),
                HasSubstr("pfun_hd_version_ null"));
    EXPECT_THAT(refusal([](OvLibInfo& info) { info.pfun_hd_version_ = [] { return "0.1.30"; }; }),
                HasSubstr("version error lib_ver:0.1.30 cur_ver:0.1.3"));
    EXPECT_FALSE(orvane_register_static_lib(nullptr, nullptr));
    expect_results({{"loadlib('bad')", "null"}});
}

TEST(StaticExtensions, OutlastThePlugIn) {
    ASSERT_TRUE(orvane_register_static_lib("bridge", reg_builtin()));
    EXPECT_FALSE(orvane_register_static_lib("bridge", reg_builtin()));
    std::vector<std::string> search_paths;
    for (int start = 0; start < 2; ++start) {
        RecordingHost host;
        TestWindow& page = host.show("<body></body>");
        EXPECT_EQ(page.eval("loadlib('bridge.dll').echoInt8(3)"), "3");
        search_paths.push_back(page.eval("libpath()"));
    }
    EXPECT_EQ(search_paths[0], search_paths[1]);
    EXPECT_THAT(take_notes(), ElementsAre("created", "reset", "created", "reset"));
}

TEST(StaticExtensions, ModulesLeftAtShutdownGoBeforeTheirLibrary) {
    ASSERT_TRUE(orvane_register_static_lib("kept", reg_builtin()));
    {
        RecordingHost host;
        host.show("<body></body>").eval("addlibpath('" PROBE_DIR "'); loadlib('probe'); 0");
        // The page outlasts the plug-in, so that its module is still loaded.
        OvShutdownPlugin();
        EXPECT_THAT(take_notes(), ElementsAre("created", "unload"));
        EXPECT_FALSE(is_loaded("probe"));
    }
    RecordingHost host;
    host.show("<body></body>");
    host.run_frames();
    EXPECT_THAT(take_notes(), IsEmpty());
}

TEST(LibValues, ConvertBetweenNumbersAndCopyDeeply) {
    OvLibParams list{2, LibValueArrayNew(2)};
    EXPECT_EQ(reinterpret_cast<uintptr_t>(list.p_values) % alignof(OvLibValue), 0u);
    EXPECT_EQ(reinterpret_cast<const int32_t*>(list.p_values)[-1], 2);
    OvLibValue& value = list.p_values[0];
    LibValueSet(value, -5);
    EXPECT_FALSE(LibValueGet<bool>(value));
    EXPECT_EQ(LibValueGet<uint8_t>(value), 251);
    LibValueSet(value, NAN);
    EXPECT_EQ(LibValueGet<int64_t>(value), 0);
    LibValueSet(list.p_values[1], 300.9);
    LibValueSet(value, int8_t{});
    LibValueConvert(value, list.p_values[1]);
    EXPECT_EQ(LibValueGet<double>(value), 44);

    LibValueSet(value, "12");
    EXPECT_EQ(LibValueGet<int32_t>(value), 0);
    OvLibValue copy{};
    LibValueCopy(copy, {LIB_TYPE_ARRAY, &list});
    LibParamsClear(list);
    EXPECT_STREQ(static_cast<char*>(static_cast<OvLibParams*>(copy.p_data)->p_values[0].p_data), "12");
    LibValueClear(copy);
}

}  // namespace
}  // namespace orvane::test

#include <algorithm>
#include <filesystem>
#include <random>

#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/services/Container.h"
#include "core/helper/tasks/AsynQueue.h"
#include "core/script/module_loader.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "unit/script/ScriptTest.h"

namespace orvane {

class Modules : public ScriptTest {
protected:
    // Finds files by their exact address and gives null for anything else, which is how
    // './missing' comes to fail.
    struct MemoryLoader : DataLoader {
        ObjectPtr<DataStream> loadSync(uint32_t, const Uri& uri) override {
            const auto file = files.find(uri.text);
            return file == files.end() ? nullptr : make_object<DataStream>(file->second);
        }

        std::map<std::string, std::string> files;
    };

    Modules() {
        // even.js and lib/odd.js import each other, classic.js counts how often it runs, and
        // broken.js fails through a module it imports.
        const std::pair<std::string, const char*> sources[] = {
            {"even.js", "import {odd} from './lib/odd'; export const even = n => n == 0 || odd(n - 1)"},
            {"lib/odd.js", "import {even} from '../even.js'; export const odd = n => n != 0 && even(n - 1)"},
            {"classic.js", "globalThis.runs = (globalThis.runs ?? 0) + 1"},
            {"throws.js", "export {}; throw new Error('at top level')"},
            {"broken.js", "import './missing'"},
        };
        const auto loader = make_object<MemoryLoader>();
        loader->files["unity://ui/mapped.js.map"] =
            R"({"version":3,"sources":["app.ts"],"mappings":"AAAA;AASA"})";
        for (const auto& [name, source] : sources) loader->files["unity://ui/" + name] = compiled(source);
        Container::instance().data_stream_mgr().addLoader(loader);
        eval("var load = name => globalThis.import(name)", kMain);
    }

    static constexpr char kMain[] = "unity://ui/main.js";
};

TEST_F(Modules, NormalizesNames) {
    // An alias is returned as it was given, without being resolved against the importing file. The
    // call without arguments must do no harm.
    eval("addModuleAlias('ui', './widgets/ui'); addModuleAlias()");
    // A file address holds '/' only, and puts one before a drive letter.
    std::string directory = std::filesystem::current_path().string();
    std::replace(directory.begin(), directory.end(), '\\', '/');
    const std::string in_working_directory =
        "file://" + std::string(directory.starts_with('/') ? "" : "/") + directory + "/";
    // Only relative names are resolved and given .js when they lack an extension; the dot in the
    // directory lib.2 does not count as one. Bare names and full addresses pass through.
    const Case cases[] = {
        {"./b", "file:///game/ui/b.js"},
        {"../b.mjs", "file:///game/b.mjs"},
        {"./lib.2/b", "file:///game/ui/lib.2/b.js"},
        {"std", "std"},
        {"@scope/x", "@scope/x"},
        {"http://host/x", "http://host/x"},
        {"ui", "./widgets/ui"},
    };
    for (const auto& [requested, name] : cases) {
        EXPECT_EQ(script::normalize_module_name(ctx, "file:///game/ui/a.js", requested), name);
    }
    EXPECT_THAT(script::normalize_module_name(ctx, "", "./b"), StartsWith(in_working_directory));
}

TEST_F(Modules, StaticImportsMayBeCyclicOrClassic) {
    // './classic' and './classic.js' come down to the same name, so the module runs once and runs
    // is 1. even(10) goes back and forth between both modules of the cycle.
    eval(
        R"(import {even} from './even'; import './classic'; import './classic.js'; import * as std from 'std';
        globalThis.result = [even(10), even(7), runs, std.sprintf('%02d', 5), import.meta.url].join())",
        "unity://ui/entry.js");
    EXPECT_EQ(outcome("result"), "true,false,1,05,unity://ui/entry.js");
}

TEST_F(Modules, StdFormatsFieldsOfAnyWidth) {
    // The first field is 20000000 wide, then come a bar, five characters and a bar, 20000007 in
    // all. The slice starts four characters before the end of the first field, which shows two
    // spaces and the -5.
    eval(R"(import * as std from 'std';
        const text = std.sprintf('%*d|%-5x|', 20000000, -5, 255);
        globalThis.result = [text.length, text.slice(19999996)].join())",
         "unity://ui/entry.js");
    EXPECT_EQ(outcome("result"), "20000007,  -5|ff   |");
}

TEST_F(Modules, AFailedStaticImportIsReportedOnce) {
    eval("import './broken'", kMain);
    eval("import './throws'", "unity://ui/second.js");
    run_frame();
    // The first message names missing.js, the module that could not be found, not broken.js, which
    // asked for it.
    EXPECT_THAT(
        take_errors(),
        ElementsAre(StartsWith("[jserr] ReferenceError: could not load module[unity://ui/missing.js]"),
                    StartsWith("[jserr] Error: at top level")));
}

TEST_F(Modules, DynamicImportsSettle) {
    // The failing modules are loaded twice, because a second import must reject with the same
    // error and not return a half-made module. A missing file gives a TypeError when imported
    // directly but a ReferenceError when another module imports it.
    const Case cases[] = {
        {"load('./lib/odd').then(m => m.odd(3))", "true"},
        {"load('./even').then(m => m.even(3))", "false"},
        {"Promise.all([load('./classic'), load('./classic')]).then(() => load('./classic'))"
         ".then(m => [runs, Object.keys(m).length])",
         "1,0"},
        {"import('unity://ui/even.js').then(m => m.even(2))", "true"},
        {"load('./throws')", "rejected: Error: at top level"},
        {"load('./throws')", "rejected: Error: at top level"},
        {"load('./broken')", "rejected: ReferenceError: could not load module[unity://ui/missing.js]"},
        {"load('./broken')", "rejected: ReferenceError: could not load module[unity://ui/missing.js]"},
        {"load('./missing')", "rejected: TypeError: can't open file: unity://ui/missing.js"},
        {"load(5)", "rejected: TypeError: no function filename for import()"},
    };
    for (const auto& [promise, expected] : cases) EXPECT_EQ(settled(promise), expected) << promise;
    // Without an argument the call throws at once and no promise is made.
    EXPECT_THAT(outcome("globalThis.import()"), StartsWith("TypeError"));
}

TEST_F(Modules, TheEngineModulesOnTheGlobalObjectAreTheNamespacesThatImportsGive) {
    ObjectPtr<TestWindow> other = open_window();
    script::declare_engine_module_globals(ctx);
    script::declare_engine_module_globals(other->state.context());
    const auto in_other = [&](const std::string& code) {
        return other->state.eval(compiled(code), "other.js").toString();
    };
    // Listed before either is read; this window reads the global first, the other imports first.
    EXPECT_EQ(
        outcome(
            "var names = Object.getOwnPropertyNames(globalThis); names.indexOf('os') - names.indexOf('std')"),
        "1");
    EXPECT_EQ(outcome("var first = std; [typeof std.loadFile, typeof os.open, first === std].join()"),
              "function,function,true");
    EXPECT_EQ(settled("load('std').then(ns => ns === first && ns !== null)"), "true");
    // The import settles in the tick that follows, so the script ends in 0 and the namespace is
    // read by a later script.
    EXPECT_EQ(in_other("var imported; import('std').then(ns => imported = ns); 0"), "0");
    other->state.tick();
    EXPECT_EQ(in_other("[imported === std, typeof imported.loadFile, std === globalThis.std].join()"),
              "true,function,true");
    EXPECT_EQ(outcome("var d = Object.getOwnPropertyDescriptor(globalThis, 'os'); [d.writable, d.enumerable, "
                      "d.configurable]"),
              "true,true,true");
    // The globals behave like ordinary properties: a script may overwrite std or delete os.
    EXPECT_EQ(outcome("std = 1; delete globalThis.os; [std, typeof os].join()"), "1,undefined");
    other->state.shutdown();
    other.reset();
}

TEST_F(Modules, TheFileFunctionsTakeNamesOutsideAscii) {
    // The random suffix keeps runs that share a temporary directory apart.
    std::string folder =
        get_temp_directory() + "/orvane-\xE6\x96\x87\xE5\xAD\x97-" + std::to_string(std::random_device()());
    // The path is pasted into a quoted script string below, where a backslash would start an
    // escape.
    std::replace(folder.begin(), folder.end(), '\\', '/');
    ASSERT_TRUE(create_directories(folder));
    // The bytes 50 and 51 are the characters 2 and 3, so the renamed file reads back as 23. The
    // working directory is restored before the folder is removed, and both steps must return 0.
    eval(R"(import * as std from 'std'; import * as os from 'os';
        const folder = ')" +
             folder + R"(', out = [];
        const file = std.open(folder + '/一.txt', 'w');
        file.puts('one');
        file.close();
        out.push(std.loadFile(folder + '/一.txt'));
        const fd = os.open(folder + '/二.txt', os.O_WRONLY | os.O_CREAT | os.O_TRUNC);
        out.push(os.write(fd, new Uint8Array([50, 51]).buffer, 0, 2), os.close(fd));
        out.push(os.mkdir(folder + '/三'), os.rename(folder + '/二.txt', folder + '/三/四.txt'));
        out.push(os.readdir(folder)[0].filter(name => !name.startsWith('.')).sort().join('|'));
        out.push(os.stat(folder + '/三/四.txt')[0].size, os.utimes(folder + '/一.txt', 5000, 7000));
        out.push(os.stat(folder + '/一.txt')[0].mtime);
        out.push(os.realpath(folder + '/三/../三')[0].endsWith('三'));
        const [previous] = os.getcwd();
        out.push(os.chdir(folder + '/三'), os.getcwd()[0].endsWith('三'), std.loadFile('四.txt'), os.chdir(previous));
        out.push(os.remove(folder + '/三/四.txt'), os.remove(folder + '/三'), os.remove(folder + '/一.txt'));
        globalThis.result = out.join();)",
         "unity://ui/files.js");
    EXPECT_EQ(outcome("result"), "one,2,0,0,0,一.txt|三,2,0,7000,true,0,true,23,0,0,0,0");
    EXPECT_THAT(list_directory(folder), testing::IsEmpty());
    EXPECT_TRUE(remove_path(folder));
}

TEST_F(Modules, StackTracesFollowSourceMapsWhenSwitchedOn) {
    const std::string code = "function fail() {\n return new Error().stack }; fail()";
    EXPECT_THAT(eval(code, "unity://ui/mapped.js").toString(), HasSubstr("at fail (unity://ui/mapped.js:2)"));
    window->state.use_source_map = true;
    EXPECT_THAT(eval(code, "unity://ui/mapped.js").toString(), HasSubstr("at fail (app.ts:10)"));
}

TEST_F(Modules, ALoadThatOutlivesItsPageIsDropped) {
    eval("load('./even')");
    window->state.tick();
    window->state.shutdown();
    while (AsynQueue::getTaskCount() > 0) std::this_thread::yield();
    run_frame();
}

}  // namespace orvane

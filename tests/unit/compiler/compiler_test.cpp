// ofbs as the engine and a build pipeline run it.
#include <gmock/gmock.h>

#ifndef _WIN32
#include <signal.h>
#endif

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "common/public/log.h"
#include "core/helper/codec/compiled/FbsUtil.h"
#include "core/helper/codec/compiled/compiled_document.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "support/Patterns.h"

namespace orvane {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// tag[name=value](children) and 'text'; compiled script is shortened to its mark.
std::string outline(const fbsgen::Element& node) {
    const auto shorten = [](std::string_view text) {
        return std::string(text.starts_with("ORV1") ? "ORV1" : text);
    };
    if (node.node_type() == fbsgen::kTextNode) return "'" + shorten(fbsgen::text_of(node.text())) + "'";
    std::string result = node.tag()->str();
    for (const auto* a : *node.attributes())
        result += "[" + a->name()->str() + "=" + shorten(a->value()->str()) + "]";
    result += "(";
    for (const auto* child : *node.children()) result += outline(*child);
    return result + ")";
}

std::string outline(const ObjectPtr<DataStream>& stream) {
    const fbsgen::DocumentRoot* document = fbsgen::verified_document(stream->view());
    return document ? outline(*document->root()) : "not a document";
}

std::string repeated(std::string_view text, int count) {
    std::string result;
    while (count-- > 0) result += text;
    return result;
}

// A start tag with that many attributes of different names, each written twice.
std::string tag_with_attributes(int count) {
    std::string tag = "<div";
    for (int i = 0; i < count; ++i) tag += " a" + std::to_string(i) + "='' A" + std::to_string(i);
    return tag + ">";
}

struct ErrorLog : log::ILogImplement {
    ErrorLog() { log::setImplement(this); }
    ~ErrorLog() override { log::setImplement(nullptr); }
    void write(uint64_t, ELogChannel, ELogLevel level, const char* text) override {
        if (level == ELogLevel::Error) lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

class Compiler : public testing::Test {
protected:
    Compiler() { create_directories(scratch); }
    ~Compiler() override { remove_path(scratch); }

    // Its error output, then "exit N".
    std::string run_ofbs(const std::string& arguments, std::string_view input = "") {
        const std::string command = "cd \"$1\"; \"$0\" " + arguments + " 2>&1; echo exit $?";
        return run_filter("/bin/sh",
                          {"-c", command, std::string(path_directory(getModulePath())) + "ofbs", scratch},
                          input)
            .value_or("not started");
    }

    FbsUtil tool;
    const std::string scratch = testing::TempDir() + "ofbs-" + std::to_string(getpid());
};

TEST_F(Compiler, BuildsTheTreeThatPagesExpect) {
    const std::pair<const char*, const char*> bodies[] = {
        {"", ""},
        {"<div/><orvslot id='a/>'/><br/><img src=x/>", "div()orvslot[id=a/>]()br()img[src=x/]()"},
        {"<Lottie autoPlay SRC='&lt;'></Lottie>", "lottie[autoPlay=][SRC=<]()"},
        {"<div>\n <a> x </a> <!-- <a/> --> </div>a<!---->b", "div(a(' x '))'ab'"},
        {"<pre> <a> </a></pre><text> </text><textarea> <a/></textarea>",
         "pre(' 'a(' '))text(' ')textarea(' <a/>')"},
        {"<div/><style>a{content:'<b/>'}</style><script src=a> </script>",
         "div()style('a{content:'<b/>'}')script[src=a]()"},
        {"<div onclick='f()' once='f()'/><script>f('<a/>')</script>",
         "div[onclick=ORV1][once=f()]()script('ORV1')"},
        {"\xEF\xBB\xBF<frameset></frameset>", ""},
    };
    for (const auto& [html, body] : bodies) {
        EXPECT_EQ(outline(tool.compile_html(html)), std::string("html(head()body(") + body + "))") << html;
    }
}

TEST_F(Compiler, RecordsLinesAndWarnsAtThePagesLine) {
    const char* html = "<body>\n<div/>\n\n<script\n>\nlet = ;</script>";
    const auto stream = tool.compile_html(html);
    const auto* children = fbsgen::verified_document(stream->view())->root()->children()->Get(1)->children();
    EXPECT_EQ(children->Get(0)->line(), 2);
    EXPECT_EQ(children->Get(1)->line(), 4);
    EXPECT_THAT(run_ofbs("--src stdin --out page", html),
                orvane::test::MatchesPattern("stdin:6: warning: [^\n]+\nexit 0\n"));
}

TEST_F(Compiler, FailsInOneLineAndLeavesNoFile) {
    EXPECT_THAT(outline(tool.compile_html(repeated("<div>", 61))), StartsWith("html("));
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"--src stdin --out page", repeated("<div>", 62),
         "ofbs: elements are nested too deeply at line 1\nexit 1\n"},
        {"--src absent --out page", "", "ofbs: cannot read absent: No such file or directory\nexit 1\n"},
        {"--src . --out page", "", "ofbs: cannot read .: Is a directory\nexit 1\n"},
        {"--src stdin --out no/page", "", "ofbs: cannot write no/page: No such file or directory\nexit 1\n"},
        {"--src stdin --out", "", "ofbs: --out needs a value (see ofbs --help)\nexit 2\n"},
        {"--css", "", "ofbs: unknown argument --css (see ofbs --help)\nexit 2\n"},
    };
    for (const auto& [arguments, input, expected] : cases) EXPECT_EQ(run_ofbs(arguments, input), expected);
    EXPECT_THAT(list_directory(scratch), testing::IsEmpty());
}

// The engine shows an empty page; its log says why.
TEST_F(Compiler, WhatTheToolRefusesIsLoggedWithItsReason) {
    const ErrorLog log;
    EXPECT_EQ(tool.compile_html("<body>\n" + repeated("<div>", 62))->size(), 0u);
    EXPECT_NE(tool.compile_html("<script>let = ;</script>")->size(), 0u) << "a warning is no refusal";
    EXPECT_THAT(log.lines, testing::ElementsAre("ofbs: elements are nested too deeply at line 2"));
}

// The parser's work grows with the square of the depth, of the formatting elements that it keeps to reopen
// and of the attributes of one element. It would take from twenty seconds to minutes of processor time over
// most of these pages, and its tree of the paragraphs, where each reopens the bold of all before it, grows
// with the square of their number: they are refused before they are parsed.
TEST_F(Compiler, RefusesPagesTheParserTakesTooLongOverBeforeParsingThem) {
    std::string paragraphs;
    for (int i = 0; i < 2000; ++i) paragraphs += "<p><b id=" + std::to_string(i) + ">x</p>";
    const auto divs_after = [](const std::string& opening) {
        return opening + "\n" + repeated("<div>\n", 100'000);
    };
    const std::pair<std::string, const char*> cases[] = {
        {"<body>\n" + repeated("<div>\n", 100'000), "elements are nested too deeply at line 63"},
        {"<body>\n" + repeated("<b>", 1'000'000), "too many elements are left open at line 2"},
        {"<body>\n" + repeated("<i><span>", 200'000), "too many elements are left open at line 2"},
        {"<body>\n" + paragraphs, "too many elements are left open at line 2"},
        {"<body>\n" + tag_with_attributes(100'000), "an element has too many attributes at line 2"},
        {"<select>\n" + tag_with_attributes(257), "an element has too many attributes at line 2"},
        // What ends a list of choices, a template, or an element written for pages without scripts,
        // brings the parser back to the markup around it.
        {"<body><select></select>\n" + repeated("<b>", 160'000), "too many elements are left open at line 2"},
        {"<body><select><input>\n" + repeated("<b>", 80'000), "too many elements are left open at line 2"},
        {"<table><select><td>\n" + repeated("<b>", 80'000), "too many elements are left open at line 2"},
        {"<select><template>\n" + repeated("<b>", 80'000), "too many elements are left open at line 2"},
        {"<body><noscript></noscript>\n" + repeated("<b>", 80'000),
         "too many elements are left open at line 2"},
        {"<body><template>\n" + repeated("<div>\n", 40'000), "elements are nested too deeply at line 63"},
        {"<body><!-- --!>\n" + repeated("<b>", 80'000), "too many elements are left open at line 2"},
        {"<body>x<frameset>\n" + repeated("<b>", 80'000), "too many elements are left open at line 2"},
        // A script's comment, and text elements and character data after markup of other rules.
        {divs_after("<body><script><!-- if (a < b) --></script>"),
         "elements are nested too deeply at line 63"},
        {divs_after("<body><script><!--<script></script></script>-->\n</script>"),
         "elements are nested too deeply at line 64"},
        {divs_after("<body><svg><path/></svg><style>p > b {}</style>"),
         "elements are nested too deeply at line 63"},
        {divs_after("<body><math><mi>x</mi></math><textarea></textarea>"),
         "elements are nested too deeply at line 63"},
        {divs_after("<body><svg><g><title>t</title><style>x</style>"),
         "elements are nested too deeply at line 63"},
        {divs_after("<body><svg><![CDATA[</svg><b>]]></svg>"), "elements are nested too deeply at line 63"},
    };
    const std::string command = "ulimit -t 5; \"$0\" --src stdin --out stdout 2>&1 >/dev/null; echo exit $?";
    const std::string ofbs = std::string(path_directory(getModulePath())) + "ofbs";
    for (const auto& [page, reason] : cases) {
        EXPECT_EQ(run_filter("/bin/sh", {"-c", command, ofbs}, page),
                  "ofbs: " + std::string(reason) + "\nexit 1\n")
            << page.substr(0, 40);
    }
}

// Markup that only looks deep, or that the parser reads as text, is left to the tree to judge.
TEST_F(Compiler, LeavesPagesThatLookDeepToTheTree) {
    const std::string deep = repeated("<div>", 70);
    const std::string pages[] = {
        repeated("<li>", 100),
        repeated("<span><p>", 100),
        repeated("<div><li>", 100),
        repeated("<div title='>' a=\"<div>\"></div>", 100),
        repeated("<span><div></div></span>", 100),
        "<table>" + repeated("<tr><td><div>", 40),
        "<div><!-- " + deep + " --></div><!--->" + "<!-->",
        "<script>'" + deep + "'</script><textarea>" + deep + "</textarea><style>" + deep + "</style>",
        // The parser keeps three formatting elements alike, and a cell or a link drops those kept before.
        repeated("<p><b class=a>x</p>", 300),
        "<table>" + repeated("<tr><td><b id=1>x<b id=2>x", 200),
        repeated("<a href=1>x<a href=2>y", 200) + repeated("<b>x</b>", 200),
        tag_with_attributes(256) + "</div>",
        // A list of choices drops the tags in it, a style among them, but for those that end it.
        "<select>" + repeated("<b>", 200) + "<style></select>" + repeated("<b>x</b>", 200),
        "<select><template></template>" + repeated("<b>", 200) + "</select>",
        "<frameset><frame></frameset>",
        "<!-- --! " + deep + " --!-> " + deep + " -->",
        // Text, however it looks: in a script's comment, and in a comment, character data or text element of
        // other markup.
        "<script><!--<script></script>" + deep + "--></script>",
        "<script><!--<script ></script >" + deep + "</script>",
        "<svg><style><!--</style>" + deep + "--></style></svg>",
        "<svg><![CDATA[" + deep + "]]></svg>",
        "<math><mi><style>" + deep + "</style></mi></math>",
        "<svg><desc><textarea>" + deep + "</textarea></desc></svg>",
    };
    const ErrorLog log;
    for (const std::string& page : pages)
        EXPECT_THAT(outline(tool.compile_html(page)), StartsWith("html(")) << page;
    EXPECT_THAT(log.lines, testing::IsEmpty());
}

TEST_F(Compiler, AMegabytePassesBothWaysAndAToolThatQuitsEarlyDoesNoHarm) {
    const std::string script = "'" + repeated("0123456789abcdef", 1 << 16) + "'";
    const auto compiled = tool.compile_script(script);
    EXPECT_THAT(std::string(compiled->view().substr(0, 8)), "ORV2QJBC");
    EXPECT_GT(compiled->size(), 1u << 20);
    EXPECT_EQ(run_filter("/bin/cat", {}, script), script);

    // It notes each run, reads nothing and fails: it ran, so it is neither run again nor logged.
    ASSERT_TRUE(write_file(scratch + "/ofbs", "#!/bin/sh\necho ran >> \"$0.runs\"\nexit 1\n"));
    std::filesystem::permissions(scratch + "/ofbs", std::filesystem::perms::owner_all);
    const ErrorLog log;
    EXPECT_EQ(FbsUtil({"/absent", scratch}).compile_script(script)->size(), 0u);
    EXPECT_EQ(read_file(scratch + "/ofbs.runs"), "ran\n");
    EXPECT_THAT(log.lines, testing::IsEmpty());
}

// A tool that never answers is ended, and the page comes out empty, as a refused one does.
TEST_F(Compiler, AToolThatTakesTooLongIsEndedAndLogged) {
    ASSERT_TRUE(write_file(scratch + "/ofbs", "#!/bin/sh\necho $$ > \"$0.pid\"\nexec sleep 600\n"));
    std::filesystem::permissions(scratch + "/ofbs", std::filesystem::perms::owner_all);
    const FbsUtil stuck({scratch}, std::chrono::milliseconds(100));
    const ErrorLog log;
    EXPECT_EQ(stuck.compile_html("<div/>", "ui/page.html")->size(), 0u);
    EXPECT_THAT(log.lines,
                testing::ElementsAre("ofbs took longer than 0.1 s over ui/page.html and was ended."));
#ifndef _WIN32
    const pid_t child = std::stoi(read_file(scratch + "/ofbs.pid").value_or("0"));
    EXPECT_TRUE(child > 0 && kill(child, 0) != 0 && errno == ESRCH) << "the tool is still there";
#endif
}

TEST_F(Compiler, WithoutTheToolAPageListsWhereItWasSought) {
    const FbsUtil missing({"/one", "/<two>"});
    ErrorLog log;
    EXPECT_EQ(missing.compile_script("1"), nullptr);
    EXPECT_EQ(missing.compile_script("2", true), nullptr);
    EXPECT_THAT(log.lines, testing::ElementsAre("ofbs not found, so script text does not run: compile it "
                                                "beforehand with ofbs --js or --mjs."));
    log.lines.clear();
    EXPECT_THAT(outline(missing.compile_html("<div/>", "ui/a.html")),
                testing::AllOf(HasSubstr("title('ofbs not found')"),
                               HasSubstr("div[id=searchList](text('/one')br()text('/<two>'))")));
    missing.compile_html("<div/>", "ui/b.html");
    const auto line = [](const char* page) {
        return std::string("ofbs not found, so the built-in page that says so stands for ") + page +
               "; it was looked for in /one, /<two>.";
    };
    EXPECT_THAT(log.lines, testing::ElementsAre(line("ui/a.html"), line("ui/b.html")));
}

// A file of that name is found, but it is no program.
TEST_F(Compiler, AToolThatCannotStartIsLoggedAndGivesNothing) {
#ifdef _WIN32
    const std::string name = scratch + "/ofbs.exe";
#else
    const std::string name = scratch + "/ofbs";
#endif
    ASSERT_TRUE(write_file(name, "not a program"));
    const FbsUtil broken({scratch});
    const ErrorLog log;
    EXPECT_EQ(broken.compile_html("<div/>")->size(), 0u);
    EXPECT_EQ(broken.compile_script("1")->size(), 0u);
    EXPECT_THAT(log.lines,
                testing::ElementsAre("Could not start " + name + ".", "Could not start " + name + "."));
}

}  // namespace
}  // namespace orvane

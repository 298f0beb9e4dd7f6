#include <thread>

#include "FormTest.h"
#include "core/helper/services/GlobalVar.h"
#include "core/html/forms/IInputDelegate.h"

namespace orvane::test {
namespace {

using Input = EditTest;

TEST_F(Input, KeysEditAndFire) {
    const std::string abc = "<input value=abc />";
    check({
        {abc, "d Home x End y", "xabcdy", "input(abcd) input(xabcd) input(xabcdy)"},
        {abc, "Del Right Home Back Left Enter", "abc", "blur()"},
        {abc, "Back Enter", "ab", "input(ab) change(ab) blur()"},
        {abc, "^A x", "x", "input(x)"},
        {abc, "^A Del", "", "input()"},
        {abc, "^A Left x", "abxc"},
        {abc, "^A Up x", "abcx"},
        {abc, "^V ^A ^X Enter", "", "blur()"},
        {"<input type=number />", "- 1 x . 5 - ,", "-1.5", "input(-) input(-1) input(-1.) input(-1.5)"},
        {"<input type=number value=2 />", "e3 ^A x", "", "input(2e3) input()"},
    });
}

TEST_F(Input, KeyHandlersRunAfterTheEditAndClicksAreNotFired) {
    show(
        "<input value=abc onkeydown='seen.push(this.value); event.preventDefault()' onclick='seen.push(0)' "
        "/>");
    click(40, 5);
    key('A');
    play("Back Enter");
    EXPECT_EQ(seen(), "abc input(ab) ab change(ab) blur() ab");
}

TEST_F(Input, AFinalCommitFiresChangeEvenWhenItIsRefused) {
    show("<input type=number value=7 />");
    focus();
    commit("seven", true);
    EXPECT_EQ(seen(), "change(7) blur()");
}

TEST_F(Input, ThePointerPlacesTheCaretAndSelects) {
    show("<input value=abcdefgh />");
    click(14, 5);
    EXPECT_EQ(drawn(), "abcdefgh@0,5 |10,4");
    click(14, 5);
    EXPECT_EQ(drawn(), "[0,0 40x20] abcdefgh@0,5");
    click(26, 5);
    EXPECT_EQ(drawn(), "abcdefgh@0,5 |25,4");

    host.run_frames(20);
    drag(33, {18, 5}, {7, 100});
    EXPECT_EQ(drawn(), "[5,0 25x20] abcdefgh@0,5");
    play("^C");
    EXPECT_EQ(host.clipboard, "bcdef");
    // A restyle keeps the selection, at the new font's widths.
    run("e.style.fontSize = '20px'");
    EXPECT_EQ(drawn(), "[10,0 50x20] abcdefgh@0,0");
}

TEST_F(Input, APasswordIsNeverDrawnMeasuredCopiedOrSerialised) {
    measured.clear();
    show("<input type=password value=sec />", "input { text-align: right }");
    focus();
    play("ret ^A ^C ^X");
    EXPECT_EQ(host.clipboard, std::nullopt);
    // A press inside an asterisk is behind it.
    click(22, 5);
    EXPECT_EQ(drawn(), "******@20,5 |25,4");
    EXPECT_EQ(value(), "secret");
    EXPECT_EQ(measured, "*");
    EXPECT_THAT(eval("e.outterHTML"), testing::Not(testing::HasSubstr("sec")));
    run("e.setAttribute('type', 'text')");
    EXPECT_THAT(window().texts(), testing::ElementsAre("secret"));
}

TEST_F(Input, TheLineScrollsBehindTheCaret) {
    show("<input />", "input { text-align: center }");
    focus();
    play("abc");
    EXPECT_EQ(drawn(), "abc@17,5 |32,4");
    play("defghijklmn");
    EXPECT_EQ(drawn(), "abcdefghijklmn@-20,5 |50,4");
    play("Home");
    EXPECT_EQ(drawn(), "abcdefghijklmn@0,5 |0,4");
    // The move selects nine characters and scrolls by one, so the release finds a tenth.
    drag(2, {20, 5}, {48, 5});
    EXPECT_EQ(drawn(), "[-10,0 50x20] abcdefghijklmn@-10,5");
    play("Del");
    EXPECT_EQ(drawn(), "klmn@15,5 |15,4");
}

TEST_F(Input, TheStyleSaysWhatShowsAfterTheFocusHasGone) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "0"},
        {"text-display-onblur: cursor", "-15"},
        {"orvane-text-display-onblur: end; text-display-onblur: cursor", "-20"},
    };
    for (const auto& [style, left] : cases) {
        show("<input />", "input {" + style + "}");
        focus();
        play("abcdefghijklmn Left Left Left Left Left Left Left Left Left Left Left Enter");
        EXPECT_EQ(drawn(), "abcdefghijklmn@" + left + ",5") << style;
    }
}

// Answers from another thread, when the test says so.
class FileInput : public FormTest, IInputDelegate {
protected:
    FileInput() { GlobalVar::instance().setInputDelegate(this); }

    void open_file_dialog(const char* filter, bool multiple, void* context, Completion completion) override {
        request = std::string(filter) + (multiple ? " many" : " one");
        finish_ = [=](const std::vector<FileRecord>& files) {
            completion(files.data(), static_cast<int32_t>(files.size()), context);
        };
    }
    void answer(const std::vector<FileRecord>& files) {
        std::thread(std::exchange(finish_, {}), files).join();
    }
    void pick(const std::vector<FileRecord>& files) {
        click(5, 5);
        answer(files);
        host.run_frames();
    }
    std::string files() {
        return eval("e.files.map((f) => [f.fullPath, f.name, f.type, f.size, f.lastModified]).join(' ')");
    }

    std::string request;

private:
    std::function<void(const std::vector<FileRecord>&)> finish_;
};

TEST_F(FileInput, AcceptBecomesTheDialogsFilter) {
    show("<input type=file value=hidden accept=' .TXT ,,IMAGE/PNG, .TXT' multiple />");
    pick({});
    EXPECT_EQ(request, "Custom Files (*.TXT)|*.TXT|All Files (*.*)|*.* many");
    EXPECT_EQ(drawn(), "");

    run("e.accept = 'text/unknown'; e.multiple = false");
    pick({});
    EXPECT_EQ(request, "All Files (*.*)|*.* one");

    run("e.accept = 'image/*,image/jpeg'");
    pick({});
    EXPECT_THAT(split_string(split_string(request, "|", false).at(1), ";", false),
                testing::UnorderedElementsAre("*.jpg", "*.jpeg", "*.png", "*.gif"));
}

TEST_F(FileInput, PickedFilesReplaceTheListAndCancellingKeepsIt) {
    show("<input type=file />");
    pick({{"C:\\a.b\\Photo.JPG", 5'000'000'000, 7}, {"/x/a.tar.gz", 1, 2}, {nullptr, 0, 0}});
    EXPECT_EQ(files(),
              "C:\\a.b\\Photo.JPG,Photo.JPG,image/jpeg,5000000000,7 "
              "/x/a.tar.gz,a.tar.gz,application/octet-stream,1,2 ,,application/octet-stream,0,0");
    pick({{"d/x/../n.txt", 3, 4}});
    pick({});
    EXPECT_EQ(files(), "d/x/../n.txt,n.txt,text/plain,3,4");
    EXPECT_EQ(seen(), "change() change()");
}

TEST_F(FileInput, AnAnswerMayOutliveThePageAndNeverBeDelivered) {
    for (const int frames : {1, 0}) {
        show("<input type=file />");
        click(5, 5);
        window().load_html("<body>next</body>");
        answer({{"a.txt", 1, 1}});
        host.run_frames(frames);
        EXPECT_THAT(window().texts(), testing::ElementsAre("next"));
    }
}

}  // namespace
}  // namespace orvane::test

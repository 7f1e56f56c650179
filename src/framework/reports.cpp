// REPORTPAUSE: the pause and stop control of a running report.  Between
// lines the report asks it; a key (or a click on the window's buttons)
// pauses the report, and the next key goes on or, with Esc or the
// "Stop Report" button, stops it.
#include "framework/framework_core.h"
#include "runtime/key_codes.h"
#include "runtime/memory_services.h"

namespace framework {

namespace {

using bind::Activation;

// The report window's variables.
struct ReportVars : bind::Group<ReportVars> {
    using Group::Group;
    bind::Str<14> BUTTON{this};
    bind::Str<39> MESSAGE1{this};
    bind::Str<39> MESSAGE2{this};
    bind::Short PAGE{this};
    bind::Short LINE{this};
};

constexpr const char* kStopButton = " Stop Report ";
constexpr int kButtonRow = 6, kButtonCol = 3;   // in the window
constexpr uint8_t kHotLetter = 0x74;            // red on light grey

class Reports {
public:
    explicit Reports(std::shared_ptr<Framework> fw) : fw_(std::move(fw)) {}

    int pause(Activation& a);

private:
    void showWindow(ReportVars v);
    void setState(ReportVars v, const char* button, const char* line1, const char* line2);
    bool stopAsked(int key) const;

    std::shared_ptr<Framework> fw_;
    std::optional<rt::ScreenId> window_;
};

void Reports::showWindow(ReportVars v) {
    rt::ScreenDecl d;
    d.row = 8, d.col = 19, d.height = 8, d.width = 43, d.attr = 0x70;
    d.boxes = {{1, 1, 8, 43, rt::FrameStyle::Double, {}}};
    d.texts = {{1, 14, " Report Printing ", {}}, {2, 3, "Page:", {}}, {2, 22, "Line:", {}},
               {kButtonRow, 27, kStopButton, {}}};
    d.fields = {rt::FieldDecl::display(kButtonRow, kButtonCol, "@S14", v.BUTTON.ref()),
                rt::FieldDecl::display(3, 3, "@S39", v.MESSAGE1.ref()),
                rt::FieldDecl::display(4, 3, "@S39", v.MESSAGE2.ref()),
                rt::FieldDecl::display(2, 9, "@N5", v.PAGE.ref()),
                rt::FieldDecl::display(2, 28, "@N5", v.LINE.ref())};
    const rt::ScreenId id = fw_->declareOnce(window_, d);
    if (fw_->stack().isOpen(id)) return;
    // The report's window: it stays while the report runs.
    fw_->openForCaller(id);
    setState(v, " Pause report ", "Press Any Key To Pause Report", "");
}

// The button's text with its first letter red on light grey, and the two
// message lines.
void Reports::setState(ReportVars v, const char* button, const char* line1, const char* line2) {
    v.BUTTON = button;
    v.MESSAGE1 = line1;
    v.MESSAGE2 = line2;
    fw_->stack().display();
    const std::optional<rt::Rect> r = fw_->stack().screenRect(*window_);
    const std::string text = v.BUTTON.str();
    const size_t first = text.find_first_not_of(' ');
    if (r && first != std::string::npos) {
        const int row = r->row + kButtonRow - 1, col = r->col + kButtonCol - 1 + int(first);
        fw_->rt().screen().put(row, col, rt::Cell{uint8_t(text[first]), kHotLetter});
    }
}

bool Reports::stopAsked(int key) const {
    return fw_->g().mouse.HOTNAME == kStopButton || key == rt::key::Esc || key == rt::key::CtrlEsc;
}

int Reports::pause(Activation& a) {
    GlobalViews g = fw_->g();
    ReportVars v = a.locals<ReportVars>();
    showWindow(v);
    v.PAGE = int16_t(g.own.REPORTPAGE);
    v.LINE = int16_t(g.own.REPORTLINE);
    fw_->stack().display(4, 5);
    if (g.minMemory) {
        const int64_t free = rt::freeMemory(fw_->rt().machine());
        if (free < *g.minMemory) *g.minMemory = int32_t(free);
    }
    Library& lib = fw_->lib();
    lib.mouseShow();
    lib.checkButton();
    rt::KeyInput& keys = fw_->rt().keys();
    if (!keys.keyWaiting()) return 0;

    lib.mouseHide();
    setState(v, "   Continue   ", "       Report Paused         ", "Press Any Key to continue - ESC to Quit");
    keys.waitKey();
    if (g.mouse.HOTNAME == kStopButton) return 1;
    lib.mouseShow();
    if (stopAsked(keys.waitKey())) return 1;
    setState(v, " Pause report ", "Press Any Key To Pause Report", "");
    lib.mouseShow();
    return 0;
}

}  // namespace

void registerReports(bind::Code& code, const std::shared_ptr<Framework>& fw) {
    auto reports = std::make_shared<Reports>(fw);
    code.function("REPORTPAUSE", bind::Kind::Short, {}, [reports](Activation& a) {
            a.result(int64_t(reports->pause(a)));
        }).locals<ReportVars>();
}

}  // namespace framework

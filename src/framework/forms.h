// The form procedures (forms.cpp); declared here so the menu and list
// procedures open their windows and read their fields the same way.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/framework_core.h"

namespace framework {

class Forms {
public:
    // ACCEPT_TEST's jump field when the caller passes none.
    struct AcceptVars : bind::Group<AcceptVars> {
        using Group::Group;
        bind::Short JUMP{this};
    };
    // REQUIRED's message window's hot list (two zones).
    struct RequiredVars : bind::Group<RequiredVars> {
        using Group::Group;
        bind::Str<12> HOTLIST{this};
    };

    explicit Forms(std::shared_ptr<Framework> fw) : fw_(std::move(fw)) {}

    // OPENSCREEN, at the declared place unless a row and column are given.
    void openScreen(rt::ScreenId id, int flags, std::optional<bind::VarRef> hotList, std::optional<int> row = {},
                    std::optional<int> col = {});
    void adjustWindow(rt::ScreenId id);
    void windowTitle(const std::string& title, rt::ScreenId id, int flags, int fg, int bg);
    int acceptTest(bind::Activation& a);
    int required(const std::string& list, RequiredVars own);
    void formMessage(const std::string& name);
    void repeatForm(bind::Activation& a);
    int ckJump2Field(bind::Activation& a);

private:
    void clearPopupState(mouse::MouseGroup mg);
    std::string shownText(int field) const;
    bool isMissing(int field) const;
    rt::ScreenId requiredWindow();

    std::shared_ptr<Framework> fw_;
    std::optional<rt::ScreenId> required_;
};

}  // namespace framework

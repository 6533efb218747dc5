// Fixtures of the tab control tests: a shown form on a fresh headless display with a tab
// control on it, pages made to order, an event log, and a way to see whether the strip was
// drawn again (a sentinel pixel in the compose bitmap that every strip pass paints over).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controls/TBYControls.h"
#include "controls/TBYInfo.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/styles/Themes.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Application.h"
#include "platform/windows/Forms.h"
#include "tests/unit/controls_support/HeadlessApp.h"
#include "tests/unit/controls_support/PixelKit.h"

// The cases of the test tables print by their name.
template <class T>
requires requires(const T& c) {
    c.Name;
}
void PrintTo(const T& c, std::ostream* os) {
    *os << c.Name;
}

using TLog = std::vector<std::string>;

class TabsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        display = StartHeadlessApplication();
        RegisterThemedControlClasses();
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 500, 300);
        tc = new TTBYTabControl(form.get());
        tc->SetName("tc");
        tc->SetBounds(0, 0, 400, 200);
        tc->SetParent(form.get());
    }
    void TearDown() override {
        form.reset();
        TBXSetTheme("Default");
        SetVisualStylesEnabled(false);
        UpdateThemeInfo(ThemeInfo);
        EndHeadlessApplication();
    }

    // A page with a caption, owned by the form unless an owner is given, joined to tc.
    TTBYTabSheet* AddSheet(const std::string& caption, TComponent* owner = nullptr) {
        auto* sheet = new TTBYTabSheet(owner ? owner : form.get());
        sheet->SetTabCaption(caption);
        sheet->SetTabControl(tc);
        return sheet;
    }
    std::vector<TTBYTabSheet*> AddSheets(int count, TComponent* owner = nullptr) {
        std::vector<TTBYTabSheet*> sheets;
        for (int i = 0; i < count; ++i)
            sheets.push_back(AddSheet("Page " + std::to_string(i), owner));
        return sheets;
    }

    // Shows the form and runs the paint cycle.
    void ShowAndPaint() {
        form->Show();
        Application->ProcessMessages();
    }

    // Writes the logged events into log.
    void LogEvents() {
        tc->SetOnChanging([this](TObject*, bool&) { log.push_back("changing"); });
        tc->SetOnChange([this](TObject*) { log.push_back("change " + Active()); });
        tc->SetOnAddTab(
            [this](TObject*, TTBYTabSheet* s) { log.push_back("add " + s->TabCaption()); });
        tc->SetOnDeleteTab(
            [this](TObject*, TTBYTabSheet* s) { log.push_back("delete " + s->TabCaption()); });
        tc->SetOnRemoveTab(
            [this](TObject*, TTBYTabSheet* s) { log.push_back("remove " + s->TabCaption()); });
    }
    TSurfaceId Surface() const { return form->SurfaceId(); }
    std::string Active() const { return tc->ActiveTab() ? tc->ActiveTab()->TabCaption() : "none"; }

    // The strip pass paints the whole compose bitmap from the background cache; a sentinel
    // pixel left standing shows that no pass ran.
    void MarkStrip() {
        ASSERT_NE(tc->ComposeBitmap(), nullptr);
        tc->ComposeBitmap()->Canvas().SetPixels(0, 0, Sentinel);
    }
    bool StripRedrawn() { return PixelOf(*tc->ComposeBitmap(), 0, 0) != Sentinel; }

    // The height of text in the control's font, measured as the control measures it.
    int MeasureHeight(const std::string& text) {
        TCanvas canvas;
        canvas.Font().Assign(*tc->Font());
        return canvas.TextHeight(text);
    }

    THeadlessDisplay* display = nullptr;
    std::unique_ptr<TForm> form;
    TTBYTabControl* tc = nullptr;
    TLog log;
};

// Controls that write what happens to them into a shared log, and fixtures with a form on
// no display or on a fresh headless display.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/windows/Application.h"
#include "platform/windows/Controls.h"
#include "platform/windows/ExtCtrls.h"
#include "platform/windows/Forms.h"

using TLog = std::vector<std::string>;

inline std::string MessageName(std::uint32_t msg) {
    switch (msg) {
    case WM_ERASEBKGND:
        return "erase";
    case WM_PAINT:
        return "paint";
    case WM_SETFOCUS:
        return "setfocus";
    case WM_KILLFOCUS:
        return "killfocus";
    case CM_ENTER:
        return "enter";
    case CM_EXIT:
        return "exit";
    case CM_MOUSEENTER:
        return "mouseenter";
    case CM_MOUSELEAVE:
        return "mouseleave";
    case CM_DIALOGKEY:
        return "dialogkey";
    case WM_KEYDOWN:
        return "keydown";
    case WM_CHAR:
        return "char";
    case WM_LBUTTONDOWN:
        return "ldown";
    case WM_LBUTTONUP:
        return "lup";
    case WM_LBUTTONDBLCLK:
        return "ldbl";
    case WM_MOUSEMOVE:
        return "move";
    default:
        return {};
    }
}

// Logs the messages named above as "<Name>:<message>", and the mouse notices with the name of
// the control they concern when it is not the receiver itself: "<Name>:mouseenter(<other>)".
template <class Base> class TLogging : public Base {
public:
    TLogging(TComponent* owner, TLog& log, const std::string& name) : Base(owner), FLog(log) {
        this->SetName(name);
    }

    void WndProc(TMessage& message) override {
        if (const std::string what = MessageName(message.Msg); !what.empty()) {
            std::string entry = this->Name() + ":" + what;
            if ((message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE) && message.LParam)
                entry += "(" + reinterpret_cast<TControl*>(message.LParam)->Name() + ")";
            if (Logged(message.Msg)) FLog.push_back(entry);
        }
        if (OnMessage) OnMessage(message);
        if (message.Result == 0) Base::WndProc(message);
    }

    // Which messages are logged; all the named ones while empty.
    std::vector<std::uint32_t> Only;
    // Runs before the base handling; a non-zero Result stops it.
    std::function<void(TMessage&)> OnMessage;

protected:
    bool Logged(std::uint32_t msg) const {
        return Only.empty() || std::find(Only.begin(), Only.end(), msg) != Only.end();
    }
    TLog& FLog;
};

using TLogPanel = TLogging<TPanel>;
using TLogGraphic = TLogging<TGraphicControl>;

class TLogForm : public TLogging<TForm> {
public:
    TLogForm(TLog& log) : TLogging<TForm>(nullptr, log, "form") {}
};

// A form of a known client size at a known place, not shown yet; no display.
class FormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationHandleException = nullptr;
        form = std::make_unique<TLogForm>(log);
        form->Only = {WM_NULL}; // tests say what of the form they want to see
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 200, 100);
    }
    void TearDown() override { form.reset(); }

    TPanel* AddPanel(TWinControl* parent, const std::string& name, TRect bounds) {
        auto* panel = new TLogPanel(form.get(), log, name);
        panel->SetBevelOuter(bvNone);
        panel->SetBoundsRect(bounds);
        panel->SetParent(parent);
        return panel;
    }

    TLog log;
    std::unique_ptr<TLogForm> form;
};

// The same on a fresh headless display whose input goes to the window system, with a fresh
// application whose error handler records message boxes.
class DisplayFixture : public FormFixture {
protected:
    void SetUp() override {
        auto owned = std::make_unique<THeadlessDisplay>();
        display = owned.get();
        SetDisplay(std::move(owned));
        delete Application;
        Application = new TApplication(nullptr);
        Application->Initialize();
        FormFixture::SetUp();
        ApplicationHandleException = [](const std::exception& e) {
            Application->HandleException(e);
        };
    }
    void TearDown() override {
        FormFixture::TearDown();
        delete Application;
        Application = new TApplication(nullptr);
        ApplicationHandleException = nullptr;
        SetDisplay(nullptr);
    }

    TSurfaceId Surface() const { return form->SurfaceId(); }

    THeadlessDisplay* display = nullptr;
};

// The colour of a pixel of a form's back buffer, as a TColor (no alpha).
inline TColor BackBufferPixel(const TCustomForm& form, int x, int y) {
    cairo_surface_t* s = form.BackBuffer();
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const auto argb = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

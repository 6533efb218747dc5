// The fixture of the display's end-to-end tests: the GTK display with the application on it,
// forms that go at the end of each test, and a probe control that logs the input it gets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/windows/Application.h"
#include "platform/windows/Controls.h"
#include "platform/windows/Forms.h"
#include "tests/e2e/support/DesktopTestKit.h"

// Rectangles print as "(left,top) widthxheight" in failure messages.
inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << "(" << r.Left << "," << r.Top << ") " << r.Width() << "x" << r.Height();
}
inline void PrintTo(const TPoint& p, std::ostream* os) {
    *os << "(" << p.X << "," << p.Y << ")";
}

inline std::string ShiftText(std::uintptr_t shift) {
    std::string text;
    if (shift & ssShift) text += 'S';
    if (shift & ssCtrl) text += 'C';
    if (shift & ssAlt) text += 'A';
    return text;
}

// A painted control that takes the focus and every key, logging mouse buttons, wheel turns,
// keys and characters as "ldown 10,20", "wheel 120", "keydown 65 S", "char 97", and when asked
// the pointer's coming and going as "enter", "leave"; the last pointer move is kept apart.
class TProbe : public TCustomControl {
public:
    explicit TProbe(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }

    std::vector<std::string> Log;
    TPoint LastMove{-1, -1};
    bool LogCrossings = false;

    void WndProc(TMessage& message) override {
        const TPoint p = MessagePoint(message);
        const std::string at = " " + std::to_string(p.X) + "," + std::to_string(p.Y);
        const std::string keys = (message.WParam & MK_SHIFT) ? " S" : "";
        switch (message.Msg) {
        case CM_WANTSPECIALKEY:
            message.Result = 1;
            return;
        case WM_MOUSEMOVE:
            LastMove = p;
            break;
        case WM_LBUTTONDOWN:
            Log.push_back("ldown" + at + keys);
            break;
        case WM_LBUTTONUP:
            Log.push_back("lup" + at + keys);
            break;
        case WM_LBUTTONDBLCLK:
            Log.push_back("ldbl" + at + keys);
            break;
        case WM_RBUTTONDOWN:
            Log.push_back("rdown" + at);
            break;
        case WM_RBUTTONUP:
            Log.push_back("rup" + at);
            break;
        case WM_MBUTTONDOWN:
            Log.push_back("mdown" + at);
            break;
        case WM_MBUTTONUP:
            Log.push_back("mup" + at);
            break;
        case WM_MOUSEWHEEL:
            Log.push_back("wheel " +
                          std::to_string(SignedHiWord(static_cast<std::intptr_t>(message.WParam))));
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            const bool down = message.Msg == WM_KEYDOWN || message.Msg == WM_SYSKEYDOWN;
            const bool sys = message.Msg == WM_SYSKEYDOWN || message.Msg == WM_SYSKEYUP;
            std::string entry = std::string(sys ? "sys" : "") + (down ? "keydown " : "keyup ") +
                                std::to_string(message.WParam);
            const std::string shift = ShiftText(static_cast<std::uintptr_t>(message.LParam));
            if (!shift.empty()) entry += " " + shift;
            Log.push_back(entry);
            break;
        }
        case WM_CHAR:
            Log.push_back("char " + std::to_string(message.WParam));
            break;
        case CM_MOUSEENTER:
            if (LogCrossings && message.LParam == 0) Log.push_back("enter");
            break;
        case CM_MOUSELEAVE:
            if (LogCrossings && message.LParam == 0) Log.push_back("leave");
            break;
        default:
            break;
        }
        TCustomControl::WndProc(message);
    }

protected:
    void PaintContent() override {
        Canvas().Brush().SetColor(Color());
        Canvas().FillRect(ClientRect());
    }
};

class TDesktopTest : public ::testing::Test {
protected:
    void SetUp() override { UseGtkDisplay(); }
    void TearDown() override {
        // Owned forms go with their owner; the newest first, so an owner outlives its dialogs.
        while (!FForms.empty()) {
            delete FForms.back();
            FForms.pop_back();
        }
        Application->ProcessMessages();
    }

    // A form at a place of its own, not the application's main form (closing it only hides
    // it). The client area lies at clientLeft, clientTop on the screen.
    template <class T = TForm>
    T* NewForm(const std::string& caption, TRect client, TFormBorderStyle border = bsSizeable,
               TComponent* owner = nullptr) {
        auto* form = new T(owner ? owner : Application);
        form->SetBorderStyle(border);
        const TFrameInsets f = form->FrameInsets();
        form->SetBounds(client.Left - f.Left, client.Top - f.Top, client.Width() + f.Left + f.Right,
                        client.Height() + f.Top + f.Bottom);
        form->SetCaption(caption);
        if (!owner) FForms.push_back(form);
        return form;
    }

    TProbe* NewProbe(TWinControl* parent, TRect bounds, TColor color) {
        auto* probe = new TProbe(parent);
        probe->SetParent(parent);
        probe->SetBoundsRect(bounds);
        probe->SetColor(color);
        return probe;
    }

    // Shows the form, waits until the window manager has made its window the active one and
    // the form has painted, and answers its X window.
    TXWindow ShowAndActivate(TForm* form) {
        form->Show();
        const TXWindow window = WaitForWindow(form->Caption());
        ActivateWindow(window);
        EXPECT_TRUE(WaitUntil([&] { return form->Active() && !HasInvalidWindows(); }));
        return window;
    }

    // Runs the loop until every input sent so far has arrived: the pointer moves over two
    // spots of the probe, the last of which it cannot have been at, and X delivers events in
    // order.
    static void SyncInput(TProbe* probe) {
        const TPoint first = OnScreen(probe, 1, 1);
        const TPoint last = OnScreen(probe, 2, 1);
        RunTool({"xdotool", "mousemove", std::to_string(first.X), std::to_string(first.Y),
                 "mousemove", std::to_string(last.X), std::to_string(last.Y)});
        EXPECT_TRUE(WaitUntil([&] { return probe->LastMove == Point(2, 1); }));
    }

    // The screen point of a point in a control's client area.
    static TPoint OnScreen(const TControl* control, int x, int y) {
        return control->ClientToScreen(Point(x, y));
    }

private:
    std::vector<TForm*> FForms;
};

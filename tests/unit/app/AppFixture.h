// A fresh application on a fresh headless display for each test, and a message-only window
// whose messages the test sees.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/windows/Application.h"
#include "platform/windows/Controls.h"

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Replaces the global application first, so no title, handler or component of an earlier
        // test carries over.
        delete Application;
        Application = new TApplication(nullptr);
        auto owned = std::make_unique<THeadlessDisplay>();
        // The raw pointer is taken before the move gives the display away; it holds only until
        // TearDown calls SetDisplay(nullptr).
        display = owned.get();
        SetDisplay(std::move(owned));
        Application->Initialize();
        window = AllocateHWnd([this](TMessage& message) {
            // Recorded before onMessage runs, so a message whose handler throws still counts as
            // received.
            received.push_back(message);
            if (onMessage) onMessage(message);
        });
    }

    void TearDown() override {
        // The window goes while its application and display still exist.
        DeallocateHWnd(window);
        delete Application;
        Application = new TApplication(nullptr);
        SetDisplay(nullptr);
    }

    std::uint32_t Now() const { return display->TickCount() - THeadlessDisplay::StartTick; }

    THeadlessDisplay* display = nullptr;
    HWND window = 0;
    std::vector<TMessage> received;
    std::function<void(TMessage&)> onMessage;
};

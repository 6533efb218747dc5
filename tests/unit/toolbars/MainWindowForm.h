// A form in the shape of the program's main window, as far as the toolbar pack goes: a dock
// with the menu bar (File and Help menus) and a dock with the picture toolbar of five
// 85 x 85 buttons, read from a form description. Its handlers record what ran. The fixture
// gives each test a fresh application on a fresh headless display in the "Default" theme.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/graphics/ImageList.h"
#include "platform/toolbars/TBX.h"
#include "platform/windows/Forms.h"

inline constexpr std::string_view MainWindowDescription = R"(
object frmTest: TMainWindowForm
  Left = 0
  Top = 0
  Caption = 'Kestavo'
  ClientHeight = 300
  ClientWidth = 1004
  Color = 14446140
  object tbxdck1: TTBXDock
    Left = 0
    Top = 0
    Width = 1004
    Height = 26
    AllowDrag = False
    object tbxtlbr1: TTBXToolbar
      Left = 0
      Top = 0
      Caption = 'tbxtlbr1'
      CloseButton = False
      Color = 14446140
      FullSize = True
      MenuBar = True
      ProcessShortCuts = True
      ShrinkMode = tbsmWrap
      TabOrder = 0
      BorderStyle = bsNone
      object miHelp: TTBXSubmenuItem
        Caption = '&File'
        object mi2Gallery: TTBXItem
          Caption = '&Gallery'
          OnClick = miGalleryClick
        end
        object mi2Create: TTBXItem
          Caption = '&Create'
          OnClick = miCreateClick
        end
        object mi2Buy: TTBXItem
          Caption = '&Buy'
        end
        object tbxsprtrtm2: TTBXSeparatorItem
        end
        object miExit: TTBXItem
          Caption = 'E&xit'
          OnClick = miExitClick
        end
      end
      object miFile: TTBXSubmenuItem
        Caption = '&Help'
        object mi2HowTo: TTBXItem
          Caption = 'How To'
          OnClick = miHowToClick
        end
        object tbxsprtrtm1: TTBXSeparatorItem
        end
        object miAbout: TTBXItem
          Caption = '&About'
          OnClick = miAboutClick
        end
      end
    end
  end
  object tbxdck2: TTBXDock
    Left = 0
    Top = 26
    Width = 1004
    Height = 95
    AllowDrag = False
    object tbxtlbr2: TTBXToolbar
      Left = 0
      Top = 0
      Caption = 'tbxtlbr2'
      BorderStyle = bsNone
      Color = 14446140
      DockPos = 2
      FullSize = True
      Images = il85
      ShowCaption = False
      TabOrder = 0
      object miGallery: TTBXItem
        DisplayMode = nbdmImageAndText
        Hint = 'Gallery'
        ImageIndex = 0
        OnClick = miGalleryClick
      end
      object miCreate: TTBXItem
        DisplayMode = nbdmImageAndText
        Hint = 'Create'
        ImageIndex = 1
        OnClick = miCreateClick
      end
      object miHowTo: TTBXItem
        DisplayMode = nbdmImageAndText
        Hint = 'How To'
        ImageIndex = 2
        OnClick = miHowToClick
      end
      object miPricing: TTBXItem
        DisplayMode = nbdmImageAndText
        Hint = 'Pricing / Buy'
        ImageIndex = 3
        OnClick = miPricingClick
      end
      object miAbout2: TTBXItem
        DisplayMode = nbdmImageAndText
        Hint = 'About'
        ImageIndex = 4
        OnClick = miAboutClick
      end
    end
  end
  object il85: TPngImageList
    Width = 85
    Height = 85
  end
end
)";

class TMainWindowForm : public TForm {
    KESTAVO_CLASS_INFO
public:
    TMainWindowForm(TComponent* AOwner, std::string_view description);

    void miGalleryClick(TObject*) { Ran.push_back("Gallery"); }
    void miCreateClick(TObject*) { Ran.push_back("Create"); }
    void miHowToClick(TObject*) { Ran.push_back("HowTo"); }
    void miPricingClick(TObject*) { Ran.push_back("Pricing"); }
    void miAboutClick(TObject*) { Ran.push_back("About"); }
    void miExitClick(TObject*) { Ran.push_back("Exit"); }

    template <class T> T* Find(const char* name) const {
        return dynamic_cast<T*>(FindComponent(name));
    }

    std::vector<std::string> Ran;
};

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the form from the description (without pictures in its image list).
    TMainWindowForm* Load(std::string_view description = MainWindowDescription);

    THeadlessDisplay* display = nullptr;
};

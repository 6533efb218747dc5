object frmMain: TfrmMain
  Left = 0
  Top = 0
  BorderStyle = bsSizeable
  Caption = 'Kestavo'
  ClientHeight = 770
  ClientWidth = 1004
  Color = 14446140
  Constraints.MinHeight = 799
  Constraints.MinWidth = 1012
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  Scaled = False
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object tbxdck1: TTBXDock
    Left = 0
    Top = 0
    Width = 1004
    Height = 26
    AllowDrag = False
    object tbxtlbr1: TTBXToolbar
      Left = 0
      Top = 0
      BorderStyle = bsNone
      Caption = 'tbxtlbr1'
      CloseButton = False
      Color = 14446140
      FullSize = True
      MenuBar = True
      ProcessShortCuts = True
      ShrinkMode = tbsmWrap
      TabOrder = 0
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
          OnClick = miPricingClick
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
  object tcMain: TTBYTabControl
    Left = 0
    Top = 121
    Width = 1004
    Height = 630
    Align = alClient
    BevelOuter = bvNone
    Caption = 'tcMain'
    TabOrder = 2
    ShowTabs = True
    ShowSingleTab = True
    ShowCloseButton = False
    ActiveTab = tsBrowser
    ActiveTabIndex = 0
    MinTabWidth = 20
    FixedTabWidth = False
    LeftMargin = 0
    WizardMode = True
    UseDockBackground = True
    ParentDockBackground = False
    ThemedFrame = True
    HoverColor = clNone
    ImageClose = -1
    ImageLeft = -1
    ImageRight = -1
    object tsLoading: TTBYTabSheet
      Left = 1
      Top = 22
      Width = 1002
      Height = 607
      TabControl = tcMain
      TabIndex = 1
      TabPosition = 1
      TabVisible = True
      TabCaption = 'tsLoading'
      ImageIndex = -1
      object pan1: TTBYPanel
        Left = 0
        Top = 0
        Width = 1002
        Height = 607
        Align = alClient
        BevelOuter = bvNone
        Color = clWhite
        TabOrder = 0
        OnResize = pan1Resize
        SolidBackground = False
        UseDockBackground = False
        ParentDockBackground = False
        ThemedFrame = True
        ProgressMax = 0
        ProgressPos = 0
        ProgressMode = prNone
        object gaWait: TRxGIFAnimator
          Left = 415
          Top = 258
          Width = 172
          Height = 128
          Image.ResourceName = 'loading'
          Anchors = [akLeft, akTop, akRight]
          Animate = True
          Center = True
          FrameIndex = 15
        end
      end
    end
    object tsBrowser: TTBYTabSheet
      Left = 1
      Top = 22
      Width = 1002
      Height = 607
      TabControl = tcMain
      TabIndex = 0
      TabPosition = 0
      TabVisible = True
      TabCaption = 'tsBrowser'
      ImageIndex = -1
      object ewb: TEmbeddedWB
        Left = 0
        Top = 0
        Width = 1002
        Height = 607
        Align = alClient
        TabOrder = 0
        Silent = False
        RegisterAsBrowser = True
        DisableCtrlShortcuts = 'N'
        UserInterfaceOptions = [DontUse3DBorders, DontUseScrollBars, EnableThemes]
        OnBeforeNavigate2 = ewbBeforeNavigate2
        OnDocumentComplete = ewbDocumentComplete
        OnShowContextMenu = ewbShowContextMenu
        OnScriptError = ewbScriptError
      end
    end
  end
  object StatusBar: TStatusBar
    Left = 0
    Top = 751
    Width = 1004
    Height = 19
    Align = alBottom
  end
  object tmr1: TTimer
    Enabled = True
    Interval = 500
    OnTimer = tmr1Timer
  end
  object il85: TPngImageList
    Height = 85
    Width = 85
    PngImages = (
      'gallery'
      'start'
      'howto'
      'buy'
      'about')
  end
end

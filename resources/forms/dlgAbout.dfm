object dlgAbout: TdlgAbout
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'About'
  ClientHeight = 354
  ClientWidth = 785
  Color = clWhite
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'Tahoma'
  Font.Style = []
  KeyPreview = True
  OldCreateOrder = False
  Position = poMainFormCenter
  Scaled = False
  OnClick = FormClick
  OnKeyPress = FormKeyPress
  PixelsPerInch = 96
  TextHeight = 16
  object img1: TImage
    Left = 0
    Top = 0
    Width = 785
    Height = 354
    Align = alClient
    AutoSize = True
    Center = True
    Picture.ResourceName = 'banner'
    OnClick = FormClick
  end
  object lTitle: TTntLabel
    Left = 269
    Top = 40
    Width = 247
    Height = 45
    Alignment = taCenter
    Anchors = [akLeft, akTop, akRight]
    AutoSize = True
    Caption = 'Velmora'#8482
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlack
    Font.Height = -37
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = False
    OnClick = FormClick
  end
  object lDescr: TTntLabel
    Left = 43
    Top = 120
    Width = 698
    Height = 57
    Alignment = taCenter
    Anchors = [akLeft, akTop, akRight]
    AutoSize = False
    Caption = 
      'Velmora'#8482' platform turns your object and product photos into spe' +
      'ctacular 360 degree online presentations.'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlack
    Font.Height = -16
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
    WordWrap = True
    OnClick = FormClick
  end
  object lDescr2: TTntLabel
    Left = 43
    Top = 200
    Width = 698
    Height = 49
    Alignment = taCenter
    Anchors = [akLeft, akTop, akRight]
    AutoSize = False
    Caption = 
      'We are passionate about hearing your thought and ideas because w' +
      'e believe that about us is actually all about you. Send us your ' +
      'thoughts to'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlack
    Font.Height = -16
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
    WordWrap = True
    OnClick = FormClick
  end
  object lEmail: TTntLabel
    Left = 279
    Top = 238
    Width = 228
    Height = 19
    Cursor = crHandPoint
    Alignment = taCenter
    Anchors = [akLeft, akTop, akRight]
    AutoSize = True
    Caption = 'ContactEmailAddress'
    Color = clHotLight
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = -16
    Font.Name = 'Tahoma'
    Font.Style = [fsBold, fsUnderline]
    ParentColor = False
    ParentFont = False
    Transparent = True
    WordWrap = True
    OnClick = lEmailClick
  end
  object l1: TTntLabel
    Left = 43
    Top = 260
    Width = 698
    Height = 33
    Alignment = taCenter
    Anchors = [akLeft, akTop, akRight]
    AutoSize = False
    Caption = 'call: ContactPhoneNumber'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlack
    Font.Height = -16
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = True
    WordWrap = True
    OnClick = FormClick
  end
  object btnOK: TTBYButton
    Left = 356
    Top = 288
    Width = 73
    Height = 25
    Anchors = [akLeft, akTop, akRight]
    Caption = '&Close'
    ModalResult = 2
    TabOrder = 0
    ImageIndex = 0
  end
end

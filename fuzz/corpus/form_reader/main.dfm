object frmMain: TFuzzForm
  ActiveControl = btnOK
  object pnlTop: TFuzzPanel
    Caption = 'Copyright '#169' 2026 ''Kestavo'''
    Align = alTop
    Sides = [alTop, alClient]
    Color = clBtnFace
    Font.Name = 'Tahoma'
    Font.Height = -11
    Font.Color = $00DC6E3C
    object btnOK: TFuzzControl
      Left = 415
      Small = -32768
      Visible = False
      Buddy = lblInfo
      Target = frmMain
      OnClick = FormClick
      OnKey = FormKey
    end
  end
  object lblInfo: TFuzzControl
    Caption =
      'A long text ' +
      'split in two'
    Lines = (
      'first'
      'second')
    Sides = []
  end
end

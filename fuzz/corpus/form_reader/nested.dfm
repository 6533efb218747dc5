object F: TFuzzForm
  object a: TFuzzPanel
    object b: TFuzzPanel
      object c: TFuzzPanel
        Color = 14446140
        Caption = #$263A#8482'Gr'#252'n'
      end
    end
  end
end

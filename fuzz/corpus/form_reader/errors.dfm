object Form1: TFuzzForm
  ActiveControl = c1
  object c1: TFuzzControl
    Buddy = c2
    Target = c2
  end
  object c2: TFuzzControl
    Buddy = nowhere
  end
end

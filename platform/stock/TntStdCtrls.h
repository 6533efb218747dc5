// The Unicode label of form descriptions. Captions are UTF-8 text throughout this library, so
// any label already shows any Unicode caption; TTntLabel is the label under the class name
// that the descriptions use for it.
#pragma once

#include "platform/stock/StdCtrls.h"

class TTntLabel : public TLabel {
    KESTAVO_CLASS_INFO
public:
    explicit TTntLabel(TComponent* AOwner);
};

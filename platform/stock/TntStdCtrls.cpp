/*
 * Registers TTntLabel with a factory, adding no behaviour to TLabel.
 */
#include "platform/stock/TntStdCtrls.h"

KESTAVO_DEFINE_CLASS(TTntLabel, TLabel, [](auto& c) { c.Factory(); })

TTntLabel::TTntLabel(TComponent* AOwner) : TLabel(AOwner) {}

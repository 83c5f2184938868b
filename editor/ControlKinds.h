#pragma once

// The kinds of parameter control the editor binds: each ignores right- and ctrl-clicks,
// which open the MIDI-learn menu instead.

#include "controls/FeelSlider.h"
#include "controls/IconKey.h"
#include "controls/Learnable.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace oruk::quarin::edit
{
using Toggle = ui::Learnable<juce::TextButton>;
using Knob = ui::Learnable<oruk::feel::Slider>;
/** A choice box that leaves right- and ctrl-clicks to the MIDI-learn menu: on Linux the
    toolkit's box would open its list on a ctrl-click as well. */
using Choice = ui::Learnable<juce::ComboBox>;
using LearnIconKey = ui::Learnable<ui::IconKey>;
} // namespace oruk::quarin::edit

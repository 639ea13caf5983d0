#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>

#include <algorithm>
#include <array>
#include <span>

namespace config {

using namespace Qt::Literals::StringLiterals;

struct OptionButton {
    QLatin1StringView member; // object name of the radio button in the window
    QLatin1StringView caption;
    QByteArrayView line; // what the button stands for in both files
};

struct OptionGroup {
    QLatin1StringView member; // object name of the group box in the window
    QLatin1StringView heading;
    std::span<const OptionButton> buttons;
    std::size_t defaultButton;
};

inline constexpr std::array motionDetectionButtons{
    OptionButton{"RadioButton19"_L1, "Enable"_L1, "MotionSensitivity=1"},
    OptionButton{"RadioButton20"_L1, "Disable"_L1, "MotionSensitivity=0"},
};

// The recorder numbers the frame sizes from the largest down.
inline constexpr std::array videoFrameSizeButtons{
    OptionButton{"RadioButton23"_L1, "2160P"_L1, "VideoSize=0"},
    OptionButton{"RadioButton24"_L1, "1440P"_L1, "VideoSize=1"},
    OptionButton{"RadioButton25"_L1, "1080P"_L1, "VideoSize=2"},
};

// The recorder's values do not follow the captions: 50 Hz is 1 and 60 Hz is 0.
inline constexpr std::array lightSourceFrequencyButtons{
    OptionButton{"RadioButton21"_L1, "50Hz"_L1, "Flicker=1"},
    OptionButton{"RadioButton22"_L1, "60Hz"_L1, "Flicker=0"},
};

// In the order of the lines in both files, which is also the window's tab order.
inline constexpr std::array optionGroups{
    OptionGroup{"GroupBox7"_L1, "Motion Detection"_L1, motionDetectionButtons, 0},
    OptionGroup{"GroupBox9"_L1, "Video Frame Size"_L1, videoFrameSizeButtons, 0},
    OptionGroup{"GroupBox8"_L1, "Opitical Source Freq."_L1, lightSourceFrequencyButtons, 0},
};

// One checked button per group, in the order of optionGroups.
using Selection = std::array<const OptionButton *, optionGroups.size()>;

constexpr Selection defaultSelection()
{
    Selection selection{};
    for (std::size_t group = 0; group < optionGroups.size(); ++group)
        selection[group] = &optionGroups[group].buttons[optionGroups[group].defaultButton];
    return selection;
}

constexpr qsizetype longestOptionLine()
{
    qsizetype longest = 0;
    for (const OptionGroup &group : optionGroups)
        for (const OptionButton &button : group.buttons)
            longest = std::max(longest, button.line.size());
    return longest;
}

} // namespace config

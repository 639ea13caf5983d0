#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>

#include <algorithm>
#include <array>
#include <span>

namespace config {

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
    OptionButton{QLatin1StringView("RadioButton19"), QLatin1StringView("Enable"),
                 "MotionSensitivity=1"},
    OptionButton{QLatin1StringView("RadioButton20"), QLatin1StringView("Disable"),
                 "MotionSensitivity=0"},
};

// The recorder numbers the frame sizes from the largest down.
inline constexpr std::array videoFrameSizeButtons{
    OptionButton{QLatin1StringView("RadioButton23"), QLatin1StringView("2160P"), "VideoSize=0"},
    OptionButton{QLatin1StringView("RadioButton24"), QLatin1StringView("1440P"), "VideoSize=1"},
    OptionButton{QLatin1StringView("RadioButton25"), QLatin1StringView("1080P"), "VideoSize=2"},
};

// The recorder's values do not follow the captions: 50 Hz is 1 and 60 Hz is 0.
inline constexpr std::array lightSourceFrequencyButtons{
    OptionButton{QLatin1StringView("RadioButton21"), QLatin1StringView("50Hz"), "Flicker=1"},
    OptionButton{QLatin1StringView("RadioButton22"), QLatin1StringView("60Hz"), "Flicker=0"},
};

// In the order of the lines in both files, which is also the window's tab order.
inline constexpr std::array optionGroups{
    OptionGroup{QLatin1StringView("GroupBox7"), QLatin1StringView("Motion Detection"),
                motionDetectionButtons, 0},
    OptionGroup{QLatin1StringView("GroupBox9"), QLatin1StringView("Video Frame Size"),
                videoFrameSizeButtons, 0},
    OptionGroup{QLatin1StringView("GroupBox8"), QLatin1StringView("Opitical Source Freq."),
                lightSourceFrequencyButtons, 0},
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

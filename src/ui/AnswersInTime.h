#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace ui {

// Runs the event loop, all but the user's input, until answered() or until
// milliseconds have passed.
void waitForAnswers(int milliseconds, const std::function<bool()> &answered);

// A card that answers does so within a few milliseconds, for which the window
// need not live on: only then does it wait in the event loop.
inline constexpr std::chrono::milliseconds promptAnswer(10);

// A card whose driver hangs (a stopped FUSE daemon, a dying card or reader)
// hangs whoever asks it anything. Each question is asked in a thread of its
// own, and the answers are awaited for milliseconds at most, while the window
// lives on (its clock ticks, it repaints) but takes no input: a question not
// answered by then keeps its thread, never the window, and its answer is
// dropped when it comes. The answers come in the order of the questions,
// none for each one that was not answered in time.
template <typename Answer>
std::vector<std::optional<Answer>>
answersInTime(int milliseconds, const std::vector<std::function<Answer()>> &questions)
{
    struct Answers {
        std::mutex mutex;
        std::condition_variable allGiven;
        std::vector<std::optional<Answer>> given;
        std::size_t pending;
    };
    auto answers = std::make_shared<Answers>();
    answers->given.resize(questions.size());
    answers->pending = questions.size();
    for (std::size_t i = 0; i < questions.size(); ++i)
        std::thread([answers, i, question = questions[i]] {
            Answer answer = question();
            const std::lock_guard lock(answers->mutex);
            answers->given[i].emplace(std::move(answer));
            if (--answers->pending == 0)
                answers->allGiven.notify_all();
        }).detach();
    const auto allAnswered = [&answers] { return answers->pending == 0; };
    bool prompt = false;
    {
        std::unique_lock lock(answers->mutex);
        prompt = answers->allGiven.wait_for(lock, promptAnswer, allAnswered);
    }
    if (!prompt)
        waitForAnswers(milliseconds - int(promptAnswer.count()), [&answers, &allAnswered] {
            const std::lock_guard lock(answers->mutex);
            return allAnswered();
        });
    // A late answer still has its place to go to, and goes with the last
    // thread that holds it.
    std::vector<std::optional<Answer>> inTime(questions.size());
    const std::lock_guard lock(answers->mutex);
    for (std::size_t i = 0; i < questions.size(); ++i)
        if (answers->given[i])
            inTime[i].emplace(std::move(*answers->given[i]));
    return inTime;
}

template <typename Answer>
std::optional<Answer> answerInTime(int milliseconds, const std::function<Answer()> &question)
{
    return std::move(answersInTime<Answer>(milliseconds, {question}).front());
}

} // namespace ui

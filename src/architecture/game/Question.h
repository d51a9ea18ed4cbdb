#pragma once
#include "architecture/game/XMLClass.h"
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace architecture::game {

class User;
class Question;
using QuestionPtr = std::shared_ptr<Question>;

// One multiple-choice question of a match: its four answers and the order to show them in, the
// player's answer and the points won, and the answer code the room uploads at the end.
class Question : public XMLClass {
public:
    using Text = std::optional<std::string>;

    static constexpr int32_t BASE_MAX_SCORE = 2000;

    // Reads a GetQuestionSetByID row. A row whose "UploadedBy" is not 0 also carries its
    // author's user attributes; the author is built from it (which starts the photo download).
    explicit Question(XMLNodePtr row);

    int32_t id = 0;
    int32_t multiplier = 0;
    int32_t numberInSet = 0;
    int32_t categoryID = 0;
    Text text;
    Text correctAnswer;
    std::array<Text, 3> incorrectAnswers;
    int32_t difficulty = 0;
    Text questionOrder;
    int32_t authorID = 0;

    // The category's service name ("routing/switching").
    Text categoryName;
    // True when the row gives no display order.
    bool shuffle = true;
    std::shared_ptr<User> author;

    // ---- the question in play ----
    Text selectedAnswer;
    bool answeredCorrectly = false;
    int32_t possiblePoints = 0;

    // The points won (0 until a correct answer).
    int32_t score() const { return score_; }
    // 2000 times the multiplier.
    int32_t maxScore() const;

    // The answers in display order: the pieces of the order text ("C", "W1", "W2", "W3"; any
    // other piece is skipped), or the four answers in random order (100 random swaps) when the
    // question is shuffled. A missing answer shows as the empty text.
    std::vector<std::string> getAnswers() const;
    // `answer` equals the correct answer exactly.
    bool checkAnswer(const std::string& answer) const;
    // The answer code of the chosen answer: 0 correct, 1 to 3 wrong answer 1 to 3, -1 none.
    int32_t getStatIndex() const;
    // The attribute name of the chosen answer, or nothing.
    Text getDBFieldForAnswer() const;
    // Records the result and sends UpdateScore with the running total of the current player.
    void answer(bool correct);

    // The answer codes of `questions`, in order, joined by "," ("0,2,-1").
    static std::string answerText(const std::vector<QuestionPtr>& questions);

    // UploadQuestion for the current player; the reply is dropped and `onComplete` runs.
    static void upload(const std::string& questionText, const std::string& correctAnswer, const std::string& wrong1,
                       const std::string& wrong2, const std::string& wrong3, int categoryID, int level,
                       const std::string& order, std::function<void()> onComplete);
    // The same upload with the reply handed to `onReply`, and `onFailure` run when the transfer
    // fails.
    static void upload(const std::string& questionText, const std::string& correctAnswer, const std::string& wrong1,
                       const std::string& wrong2, const std::string& wrong3, int categoryID, int level,
                       const std::string& order, std::function<void(XMLNodePtr)> onReply,
                       std::function<void()> onFailure);

    struct State {
        // The question on screen.
        QuestionPtr current;
        // A uniform random number in [0, 1) for the shuffle; none: the platform's.
        std::function<double()> random;
        // The plain category name of an id (`getCategoryName` of `ImageMap`, by default).
        std::function<std::string(int categoryID)> categoryNameOf = &Question::plainCategoryName;
    };
    static State& state();

    static void reset();

private:
    static std::string plainCategoryName(int categoryID);
    int32_t score_ = 0;
};

} // namespace architecture::game

/*
 * Turns a question set row into a question that can be shown, answered and reported. The
 * constructor reads the row once; getAnswers() gives the texts to show, selectedAnswer and
 * possiblePoints are filled in during play, and answer() books the result and sends it.
 * getStatIndex() maps the chosen text back to a code, and answerText() joins those codes for a
 * whole set. The question on screen, the random source and the category lookup share one State.
 */
#include "architecture/game/Question.h"
#include "platform/core/Random.h"
#include "architecture/Database.h"
#include "architecture/ImageMap.h"
#include "architecture/game/Room.h"
#include "architecture/game/RowValue.h"
#include "architecture/game/User.h"
#include <random>

namespace architecture::game {

using platform::core::Value;

std::string Question::plainCategoryName(int categoryID) { return architecture::ImageMap::getCategoryName(categoryID); }

Question::State& Question::state() {
    static State s;
    return s;
}

namespace {

double defaultRandom() {
    return platform::core::Random::uniform();
}
} // namespace

// Assigning a fresh State drops the question on screen and the random source, and puts
// plainCategoryName() back as the category lookup.
void Question::reset() {
    state() = {};
}

Question::Question(XMLNodePtr row) : XMLClass(std::move(row)) {
    auto text_ = [this](const char* name) { return RowValue::nonEmpty(att(name)); };
    auto number = [this](const char* name) { return RowValue::toInt(att(name)); };
    id = number("Question_ID");
    multiplier = number("Multiplier");
    numberInSet = number("Question_No");
    categoryID = number("Category_ID");
    text = text_("Question");
    correctAnswer = text_("Correct_Answer");
    incorrectAnswers = {text_("Wrong_Answer_1"), text_("Wrong_Answer_2"), text_("Wrong_Answer_3")};
    difficulty = number("Difficulty");
    questionOrder = text_("QuestionOrder");
    authorID = number("UploadedBy");

    // The lookup is replaceable; when it is an empty function, the category name stays unset.
    if (const auto& nameOf = state().categoryNameOf) categoryName = nameOf(categoryID);
    // getAnswers() dereferences questionOrder without a check whenever shuffle is false, so the
    // two must stay in step.
    shuffle = !questionOrder.has_value();
    if (authorID != 0) author = User::create(xml);
}

// The product is formed in 64 bits because 2000 times a multiplier above 1,073,741 no longer fits
// int32_t. A multiplier of 3 gives 6000.
int32_t Question::maxScore() const { return RowValue::clamp(static_cast<int64_t>(BASE_MAX_SCORE) * multiplier); }

std::vector<std::string> Question::getAnswers() const {
    auto shown = [](const Text& t) { return t.value_or(""); };
    std::vector<std::string> out;
    if (!shuffle) {
        // An order of "W2,C" gives two texts, wrong answer 2 and then the correct one; a piece
        // named twice is shown twice.
        for (const auto& piece : RowValue::split(*questionOrder, ',')) {
            if (piece == "C") out.push_back(shown(correctAnswer));
            else if (piece == "W1") out.push_back(shown(incorrectAnswers[0]));
            else if (piece == "W2") out.push_back(shown(incorrectAnswers[1]));
            else if (piece == "W3") out.push_back(shown(incorrectAnswers[2]));
        }
        return out;
    }
    out = {shown(correctAnswer), shown(incorrectAnswers[0]), shown(incorrectAnswers[1]), shown(incorrectAnswers[2])};
    auto draw = [] {
        // The draw is scaled to an index from 0 to 3: 0.6 becomes 2.4 and picks 2. Results of 3 or
        // more pick 3, so a source that returns 1.0 or above cannot index past the four answers.
        double r = (state().random ? state().random() : defaultRandom()) * 4;
        if (!(r >= 0)) return 0;  // also a source that gives no number
        return r >= 3 ? 3 : static_cast<int>(r);
    };
    for (int i = 0; i < 100; ++i) {
        int a = draw();
        int b = draw();
        std::swap(out[static_cast<size_t>(a)], out[static_cast<size_t>(b)]);
    }
    return out;
}

// A question without a correct answer accepts nothing, not even the empty text that getAnswers()
// shows for it.
bool Question::checkAnswer(const std::string& answer) const { return correctAnswer && answer == *correctAnswer; }

int32_t Question::getStatIndex() const {
    if (!selectedAnswer) return -1;
    // The choice is matched by text, not by position, so the display order does not matter. The
    // correct answer is tested first: a wrong answer with the same wording counts as correct.
    if (correctAnswer && *selectedAnswer == *correctAnswer) return 0;
    for (int i = 0; i < 3; ++i) {
        if (incorrectAnswers[static_cast<size_t>(i)] && *selectedAnswer == *incorrectAnswers[static_cast<size_t>(i)])
            return i + 1;
    }
    return -1;
}

Question::Text Question::getDBFieldForAnswer() const {
    switch (getStatIndex()) {
    case 0: return std::string("Correct_Answer");
    case 1: return std::string("Wrong_Answer_1");
    case 2: return std::string("Wrong_Answer_2");
    case 3: return std::string("Wrong_Answer_3");
    default: return std::nullopt;
    }
}

void Question::answer(bool correct) {
    answeredCorrectly = correct;
    // possiblePoints must be set before this call, since its value at this moment becomes the
    // score.
    if (correct) score_ = possiblePoints;
    const auto& room = Room::state().current;
    const auto& user = User::state().current;
    // Without a room or a signed-in user the request still goes out, with 0 in their place.
    Database::updateScore(room ? room->id() : 0, user ? user->id : 0, user ? user->score : 0, correct ? score_ : 0);
}

std::string Question::answerText(const std::vector<QuestionPtr>& questions) {
    std::string out;
    for (size_t i = 0; i < questions.size(); ++i) {
        if (i > 0) out += ",";
        // A null entry still writes -1, so each code keeps the position of its question: correct,
        // null, wrong answer 2 gives "0,-1,2".
        out += std::to_string(questions[i] ? questions[i]->getStatIndex() : -1);
    }
    return out;
}

void Question::upload(const std::string& questionText, const std::string& correctAnswer, const std::string& wrong1,
                      const std::string& wrong2, const std::string& wrong3, int categoryID, int level,
                      const std::string& order, std::function<void()> onComplete) {
    Database::uploadQuestion(User::state().current ? User::state().current->id : 0, Value(questionText), Value(correctAnswer),
                             Value(wrong1), Value(wrong2), Value(wrong3), categoryID, level, Value(order),
                             std::move(onComplete));
}

void Question::upload(const std::string& questionText, const std::string& correctAnswer, const std::string& wrong1,
                      const std::string& wrong2, const std::string& wrong3, int categoryID, int level,
                      const std::string& order, std::function<void(XMLNodePtr)> onReply,
                      std::function<void()> onFailure) {
    Database::uploadQuestion(User::state().current ? User::state().current->id : 0, Value(questionText), Value(correctAnswer),
                             Value(wrong1), Value(wrong2), Value(wrong3), categoryID, level, Value(order),
                             std::move(onReply), std::move(onFailure));
}

} // namespace architecture::game

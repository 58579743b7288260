// Chance that a seed repeats. The standard's distributions are left alone, since they differ between libraries.
#pragma once

#include <initializer_list>
#include <iterator>
#include <random>

class Dice {
public:
    explicit Dice(unsigned seed) : m_engine(seed) {}

    int below(std::size_t count) { return static_cast<int>(m_engine() % count); }
    bool percent(int chance) { return below(100) < chance; }

    // There must be at least one choice.
    template <class Choices>
    auto oneOf(const Choices& choices)
    {
        return *(std::begin(choices) + below(std::size(choices)));
    }

    template <class Choice>
    Choice oneOf(std::initializer_list<Choice> choices)
    {
        return oneOf<std::initializer_list<Choice>>(choices);
    }

private:
    std::mt19937 m_engine;
};

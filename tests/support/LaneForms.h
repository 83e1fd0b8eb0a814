#pragma once
// The forms of the picture steps' loops (PixelLanes) that this processor runs, for tests that
// compare each against the four-lane form every processor has: the plain form, AVX2 and the
// widest (AVX-512). Only the forms the processor has are listed, so that a test never claims to
// have checked one it could not run.

#include "Platform/ImageIO/PixelLanes.h"

#include <initializer_list>
#include <vector>

namespace LaneForms {

enum class Form { plain, wide, widest };

inline const char* name(Form form)
{
    return form == Form::plain ? "plain" : form == Form::wide ? "AVX2" : "AVX-512";
}

inline void use(Form form)
{
    PixelLanes::allowWide(form != Form::plain);
    PixelLanes::allowWidest(form == Form::widest);
}

// Every form allowed again, whatever a test ends with.
struct AllAllowedAgain {
    ~AllAllowedAgain() { use(Form::widest); }
};

// The vector forms this processor has (none without AVX2).
inline std::vector<Form> vectorFormsHere()
{
    const AllAllowedAgain again;
    std::vector<Form> forms;
    use(Form::wide);
    if (PixelLanes::wide())
        forms.push_back(Form::wide);
    use(Form::widest);
    if (PixelLanes::widest())
        forms.push_back(Form::widest);
    return forms;
}

// The vector forms this processor has, then the plain form.
inline std::vector<Form> everyFormHere()
{
    std::vector<Form> forms = vectorFormsHere();
    forms.push_back(Form::plain);
    return forms;
}

// Every width from 1 to 40 (every tail after the loops' steps), then `more`.
inline std::vector<int> widthsToFortyAnd(std::initializer_list<int> more)
{
    std::vector<int> widths;
    for (int width = 1; width <= 40; ++width)
        widths.push_back(width);
    widths.insert(widths.end(), more);
    return widths;
}

}

// Placeholder until this part is built.
#include "job/number_text.hpp"
#include <stdexcept>

namespace regstep {
std::string FormatInteger(long, int) { throw std::logic_error("FormatInteger"); }
std::string FormatFixed(double, int, int) { throw std::logic_error("FormatFixed"); }
std::string FormatScientific(double, int) { throw std::logic_error("FormatScientific"); }
std::string RightAlign(const std::string&, int) { throw std::logic_error("RightAlign"); }
double ReadRealToken(CharSource&) { throw std::logic_error("ReadRealToken"); }
int16_t ReadIntegerToken(CharSource&) { throw std::logic_error("ReadIntegerToken"); }
void SkipRestOfLine(CharSource&) { throw std::logic_error("SkipRestOfLine"); }
std::string ReadTextLine(CharSource&) { throw std::logic_error("ReadTextLine"); }
bool ParseRealToken(const std::string&, double&) { throw std::logic_error("ParseRealToken"); }
bool ParseIntegerToken(const std::string&, int16_t&) { throw std::logic_error("ParseIntegerToken"); }
}  // namespace regstep

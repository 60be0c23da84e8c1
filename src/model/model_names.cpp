// Naming the model variables: each entry's expression built from the names
// of its operands, in parentheses only where the reading needs them.
#include "model/model_names.hpp"

#include <utility>

#include "model/operators.hpp"
#include "numbers/number_text.hpp"

namespace regstep {
namespace {

// How tightly an expression holds together; an operand that binds less
// than its operator is put in parentheses.
enum Binding { kSum, kProduct, kNegation, kPower, kAtom };

struct Term {
  std::string text;
  Binding binding = kAtom;
  // What the term raises to a power: "GNP" for GNP and GNP^2, "(1/GNP)"
  // for (1/GNP)^2; empty when the term is no power of anything (a sum, a
  // product). A product of two powers of one base adds the powers, so a
  // polynomial reads GNP, GNP^2, GNP^3.
  std::string base;
  double power = 0.0;
  // Too long to be written out: named by its variable's number, as the
  // screens name it; so is everything built from it.
  bool opaque = false;
};

Term Atom(const std::string& name) {
  // A name holding a blank or an operator's character reads as one thing
  // only in parentheses.
  const bool plain = name.find_first_of(" +-*/^()") == std::string::npos;
  return {name, plain ? kAtom : kSum, plain ? name : "(" + name + ")", 1.0, false};
}

Term Numbered(char letter, int number) {
  return Atom(letter + std::to_string(number));
}

std::string Within(const Term& term, bool parentheses) {
  return parentheses ? "(" + term.text + ")" : term.text;
}

// The term as base^power: its own base and power, or the whole term to
// the power 1.
std::pair<std::string, double> BaseAndPower(const Term& term) {
  if (!term.base.empty()) return {term.base, term.power};
  return {Within(term, term.binding < kAtom), 1.0};
}

// base^power; the base alone for the power 1.
Term PowerOf(const std::string& base, double power) {
  if (power == 1.0) return {base, kAtom, base, 1.0, false};
  const std::string exponent = FormatPlain(power);
  return {base + "^" + (power < 0 ? "(" + exponent + ")" : exponent), kPower, base, power, false};
}

// left OP right: the left operand is parenthesised when it binds less than
// the operator, the right one also when it binds the same (a-(b-c)) or
// starts with a sign (a*(-b)).
Term Binary(const Term& left, const char* op, const Term& right, Binding binding) {
  const bool rightNeeds = right.binding <= binding || right.text.front() == '-';
  return {Within(left, left.binding < binding) + op + Within(right, rightNeeds),
          binding,
          {},
          0.0,
          false};
}

// Powers of one base multiply by adding their powers (X*X is X^2).
Term Product(const Term& a, const Term& b) {
  const auto [baseA, powerA] = BaseAndPower(a);
  const auto [baseB, powerB] = BaseAndPower(b);
  if (baseA == baseB) return PowerOf(baseA, powerA + powerB);
  return Binary(a, "*", b, kProduct);
}

// term^k: the operator is defined for positive values alone, where powers
// of powers multiply ((X^2)^0.5 is X).
Term Power(const Term& term, double k) {
  const auto [base, power] = BaseAndPower(term);
  return PowerOf(base, power * k);
}

Term Call(const char* function, const Term& term) {
  return {std::string(function) + "(" + term.text + ")", kAtom, {}, 0.0, false};
}

// The expression of one entry from the terms of the variables before it.
class EntryNamer {
 public:
  EntryNamer(const ControlCards& cards, const std::vector<std::string>& positionNames,
             const std::array<Term, kMaxModelVariables>& terms)
      : cards_(cards), positionNames_(positionNames), terms_(terms) {}

  Term name(const Transformation& e) const {
    if (e.code == kOpMoveInput) return position(e.oldVariable);
    Term a = variable(e.oldVariable);
    const Term b = ReadsSecondVariable(e.code) ? variable(e.second) : Term{};
    if (a.opaque || b.opaque) return Opaque(e.newVariable);
    const Term k = Numbered('K', e.second);
    switch (e.code) {
      case kOpNegative:
        return {"-" + Within(a, a.binding < kPower), kNegation, {}, 0.0, false};
      case kOpInverse:
        return Binary(Atom("1"), "/", a, kProduct);
      case kOpAddVar:
        return Binary(a, "+", b, kSum);
      case kOpSubVar:
        return Binary(a, "-", b, kSum);
      case kOpMulVar:
        return Product(a, b);
      case kOpDivVar:
        return Binary(a, "/", b, kProduct);
      case kOpAddConst:
        return Binary(a, "+", k, kSum);
      case kOpSubConst:
        return Binary(a, "-", k, kSum);
      case kOpMulConst:
        return Binary(a, "*", k, kProduct);
      case kOpDivConst:
        return Binary(a, "/", k, kProduct);
      case kOpLog:
        return Call("log", a);
      case kOpExp:
        return Call("exp", a);
      case kOpSqrt:
        return Call("sqrt", a);
      case kOpPower:
        // The power is the constant's value: a polynomial's X^2, a root's X^0.5.
        return Power(a, e.second >= 1 && e.second <= kMaxConstants ? cards_.K(e.second) : 0.0);
      default:  // kOpMoveVar
        return a;
    }
  }

  static Term Opaque(int variable) {
    Term term = Numbered('X', variable);
    term.opaque = true;
    return term;
  }

 private:
  Term variable(int n) const {
    if (n < 1 || n > kMaxModelVariables) return Numbered('X', n);
    return terms_[static_cast<std::size_t>(n - 1)];
  }

  Term position(int p) const {
    const bool named = p >= 1 && p <= cards_.NVAL &&
                       static_cast<std::size_t>(p) <= positionNames_.size() &&
                       !positionNames_[static_cast<std::size_t>(p - 1)].empty();
    return named ? Atom(positionNames_[static_cast<std::size_t>(p - 1)]) : Numbered('R', p);
  }

  const ControlCards& cards_;
  const std::vector<std::string>& positionNames_;
  const std::array<Term, kMaxModelVariables>& terms_;
};

}  // namespace

ModelVariableNames NameModelVariables(const ControlCards& cards,
                                      const std::vector<std::string>& positionNames) {
  std::array<Term, kMaxModelVariables> terms;
  for (int i = 1; i <= kMaxModelVariables; ++i)
    terms[static_cast<std::size_t>(i - 1)] = Numbered('X', i);
  const EntryNamer namer(cards, positionNames, terms);
  for (int i = 1; i <= cards.NTRAN && i <= kMaxTransformations; ++i) {
    const Transformation& e = cards.entry(i);
    // An entry whose operator code lies outside 1..16, or whose new variable
    // is no model variable, changes nothing.
    if (!IsOperator(e.code) || e.newVariable < 1 || e.newVariable > kMaxModelVariables) continue;
    Term term = namer.name(e);
    if (term.text.size() > kMaxModelNameLength) term = EntryNamer::Opaque(e.newVariable);
    terms[static_cast<std::size_t>(e.newVariable - 1)] = std::move(term);
  }
  ModelVariableNames names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = terms[i].text;
  return names;
}

}  // namespace regstep

// Naming the model variables: each entry's expression built from the names
// of its operands, in parentheses only where the reading needs them.
#include "model/model_names.hpp"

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
  // A name or a power of it (GNP, GNP^2): products of the same base add
  // their powers, so a polynomial reads GNP, GNP^2, GNP^3.
  std::string base;
  double power = 0.0;  // 0: no power of a name
};

Term Atom(const std::string& name) {
  // A name holding a blank or an operator's character reads as one thing
  // only in parentheses.
  const bool plain = name.find_first_of(" +-*/^()") == std::string::npos;
  return {name, plain ? kAtom : kSum, name, 1.0};
}

Term Numbered(char letter, int number) {
  return Atom(letter + std::to_string(number));
}

std::string Within(const Term& term, bool parentheses) {
  return parentheses ? "(" + term.text + ")" : term.text;
}

// left OP right: the left operand is parenthesised when it binds less than
// the operator, the right one also when it binds the same (a-(b-c)) or
// starts with a sign (a*(-b)).
Term Binary(const Term& left, const char* op, const Term& right, Binding binding) {
  const bool rightNeeds = right.binding <= binding || right.text.front() == '-';
  return {Within(left, left.binding < binding) + op + Within(right, rightNeeds), binding, {}, 0.0};
}

std::string Exponent(double power) {
  const std::string text = FormatPlain(power);
  return power < 0 ? "(" + text + ")" : text;
}

// A name raised to a power: the name alone for the power 1.
Term PowerOf(const std::string& base, double power) {
  const Term name = Atom(base);
  if (power == 1.0) return name;
  return {Within(name, name.binding < kAtom) + "^" + Exponent(power), kPower, base, power};
}

// term^k. A name or a power of it takes the power into its own ((X^2)^0.5
// is X): the operator is defined for positive values alone, where the
// powers multiply.
Term Power(const Term& term, double k) {
  if (term.power != 0.0) return PowerOf(term.base, term.power * k);
  return {Within(term, term.binding < kAtom) + "^" + Exponent(k), kPower, {}, 0.0};
}

Term Call(const char* function, const Term& term) {
  return {std::string(function) + "(" + term.text + ")", kAtom, {}, 0.0};
}

// The expression of one entry from the terms of the variables before it.
class EntryNamer {
 public:
  EntryNamer(const ControlCards& cards, const std::vector<std::string>& positionNames,
             const std::array<Term, kMaxModelVariables>& terms)
      : cards_(cards), positionNames_(positionNames), terms_(terms) {}

  Term name(const Transformation& e) const {
    const Term a = variable(e.oldVariable);
    switch (e.code) {
      case kOpMoveInput:
        return position(e.oldVariable);
      case kOpNegative:
        return {"-" + Within(a, a.binding < kPower), kNegation, {}, 0.0};
      case kOpInverse:
        return Binary(Atom("1"), "/", a, kProduct);
      case kOpAddVar:
        return Binary(a, "+", variable(e.second), kSum);
      case kOpSubVar:
        return Binary(a, "-", variable(e.second), kSum);
      case kOpMulVar:
        return product(a, variable(e.second));
      case kOpDivVar:
        return Binary(a, "/", variable(e.second), kProduct);
      case kOpAddConst:
        return Binary(a, "+", Numbered('K', e.second), kSum);
      case kOpSubConst:
        return Binary(a, "-", Numbered('K', e.second), kSum);
      case kOpMulConst:
        return Binary(a, "*", Numbered('K', e.second), kProduct);
      case kOpDivConst:
        return Binary(a, "/", Numbered('K', e.second), kProduct);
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

  // Powers of one name multiply by adding their powers.
  static Term product(const Term& a, const Term& b) {
    if (a.power != 0.0 && b.power != 0.0 && a.base == b.base)
      return PowerOf(a.base, a.power + b.power);
    return Binary(a, "*", b, kProduct);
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
    if (term.text.size() > kMaxModelNameLength) term = Numbered('X', e.newVariable);
    terms[static_cast<std::size_t>(e.newVariable - 1)] = term;
  }
  ModelVariableNames names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = terms[i].text;
  return names;
}

}  // namespace regstep

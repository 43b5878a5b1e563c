// Recursive descent over one token of look-ahead. An expression is kept as the code that
// computes it, or as a plain number while it is one, which is all the folding rules look at; so
// no tree is built and a long formula costs no deep recursion beyond its nesting.
#include "calc/calc_parser.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/text.h"

namespace {

// The named codes from 258 up lie above any single byte, because "(", ")", "," and ";" serve as
// their own token codes.
enum TokenCode {
    kTokEnd = 0,
    kTokNumber = 258,
    kTokIdentifier = 259,
    kTokAssignOp = 260,
    kTokAddOp = 261,
    kTokMulOp = 262,
    kTokIllegal = 263,
};

// Deepest nesting of parentheses, signs, assignments and calls the parser follows.
constexpr int kMaxNesting = 1000;

struct Token {
    int code = kTokEnd;
    double number = 0.0;
    std::string text;  // identifier, or the illegal character (both bytes of a double-byte one)
    char op = 0;       // '=' or the operator character
};

// index is the position in the variable or function table and goes into the byte code as it
// stands. A constant needs none, since its value is taken into the expression as a number.
struct Symbol {
    enum Kind { kVariable, kConstant, kFunction } kind = kVariable;
    int index = 0;
    double value = 0.0;
    int argCount = 0;
};

// Holds either a number with empty code, or code that leaves one value on the stack. The folding
// rules and AppendExpr depend on the two not being mixed.
struct Expr {
    bool isNumber = false;
    double value = 0.0;
    std::vector<std::uint8_t> code;
};

bool IsSpace(unsigned char c) {
    // The range covers tab, line feed, vertical tab, form feed and carriage return, and unlike
    // isspace it does not depend on the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(unsigned char c) {
    // Bytes above 0x7F are not letters, so double-byte text falls through to the illegal-character
    // branch of Lex.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

void AppendBytes(std::vector<std::uint8_t>& code, const void* bytes, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    code.insert(code.end(), p, p + n);
}

// Takes six bytes: the opcode, the operand kind and a four-byte index in the machine's own byte
// order. A PUSH takes nine, its opcode and a double.
void AppendOperand(std::vector<std::uint8_t>& code, std::uint8_t op, std::int32_t index) {
    code.push_back(op);
    code.push_back(kCalcOperandVariable);
    AppendBytes(code, &index, 4);
}

// The code of an expression, a number becoming its PUSH.
void AppendExpr(std::vector<std::uint8_t>& code, const Expr& e) {
    if (e.isNumber) {
        code.push_back(kCalcOpPush);
        AppendBytes(code, &e.value, 8);
    } else {
        code.insert(code.end(), e.code.begin(), e.code.end());
    }
}

Expr Number(double v) {
    Expr e;
    e.isNumber = true;
    e.value = v;
    return e;
}

Expr Negated(Expr operand) {
    Expr e;
    AppendExpr(e.code, operand);
    e.code.push_back(kCalcOpNeg);
    return e;
}

std::uint8_t OpcodeOf(char op) {
    switch (op) {
        case '+':
            return kCalcOpAdd;
        case '-':
            return kCalcOpSub;
        case '*':
            return kCalcOpMul;
        case '/':
            return kCalcOpDiv;
        // Only "%" is left here: the lexer makes no other operators, and ParseAssignment handles a
        // plain "=" without asking for an opcode.
        default:
            return kCalcOpMod;
    }
}

// The left code has to come before the right, as subtraction, division and remainder depend on the
// order: ch1 - 2 becomes LOAD ch1, PUSH 2, SUB. The left code is moved, not copied, so a long
// chain does not copy all its earlier code at each operator.
Expr Binary(char op, Expr left, const Expr& right) {
    Expr e;
    if (left.isNumber) {
        AppendExpr(e.code, left);
    } else {
        e.code = std::move(left.code);
    }
    AppendExpr(e.code, right);
    e.code.push_back(OpcodeOf(op));
    return e;
}

Expr MakeUnary(char op, Expr operand) {
    if (op == '+') return operand;
    if (operand.isNumber) return Number(-operand.value);
    return Negated(std::move(operand));
}

// Operators arrive grouped from the left, which limits the folding: 2 + 3 + ch1 becomes 5 + ch1,
// but ch1 + 2 + 3 keeps both additions, because neither of them has two numbers.
Expr MakeBinary(char op, Expr left, Expr right) {
    if (left.isNumber && right.isNumber) {
        const double a = left.value, b = right.value;
        switch (op) {
            case '+':
                return Number(a + b);
            case '-':
                return Number(a - b);
            case '*':
                return Number(a * b);
            case '/':
                // There is no test for zero: with IEEE doubles, 1/0 folds to infinity and 0/0 to
                // NaN, and neither is a compile error.
                return Number(a / b);
            default:
                return Number(std::fmod(a, b));
        }
    }
    if (left.isNumber) {
        const double v = left.value;
        // Drops the other operand's code altogether. In 0 * ch2 the channel is not loaded, so the
        // result is 0 even where a sample is NaN or infinite.
        if (op == '*' && v == 0.0) return Number(0.0);
        if (op == '*' && v == 1.0) return right;
        if (op == '*' && v == -1.0) return Negated(std::move(right));
        if (op == '+' && v == 0.0) return right;
        if (op == '-' && v == 0.0) return Negated(std::move(right));
    } else if (right.isNumber) {
        const double v = right.value;
        if (op == '*' && v == 0.0) return Number(0.0);
        if ((op == '*' || op == '/') && v == 1.0) return left;
        if ((op == '*' || op == '/') && v == -1.0) return Negated(std::move(left));
        if ((op == '+' || op == '-') && v == 0.0) return left;
    }
    return Binary(op, std::move(left), right);
}

class Parser {
public:
    // The text is not copied and must outlive the parser. Run and Identifiers both read on from
    // pos_ to the end, so one object serves one call.
    Parser(const char* text, std::map<std::string, Symbol> symbols)
        : pos_(text), symbols_(std::move(symbols)) {}

    // True when the whole text was accepted; code then ends with END.
    bool Run(std::vector<std::uint8_t>& code) {
        Next();
        // Each statement needs its ";", the last one too, while empty statements are skipped. "vc1
        // = ch1 + 2;" becomes LOAD ch1, PUSH 2, ADD, STORE vc1, POP, END, which is 6 + 9 + 1 + 6 +
        // 1 + 1 = 24 bytes.
        for (;;) {
            if (token_.code == kTokEnd) break;
            if (token_.code == ';') {
                Next();
                continue;
            }
            // Only an illegal character at the start of a statement is named in the message; one
            // met later in the statement falls to the plain syntax error.
            if (token_.code == kTokIllegal) {
                return Fail("不正な文字 '" + token_.text + "' が存在します。");
            }
            Expr e;
            if (!ParseExpr(e)) return false;
            if (token_.code != ';') return SyntaxError();
            AppendExpr(code, e);
            // An assignment is an expression too and leaves its value on the stack, so every
            // statement pops one value to bring the stack back to its level.
            code.push_back(kCalcOpPop);
            Next();
        }
        code.push_back(kCalcOpEnd);
        return true;
    }

    // Only splits the text into tokens, so a formula that would not parse still gives its names.
    // Function and constant names are among them, and repeats are kept.
    std::vector<std::string> Identifiers() {
        std::vector<std::string> names;
        for (Next(); token_.code != kTokEnd; Next())
            if (token_.code == kTokIdentifier) names.push_back(token_.text);
        return names;
    }

    const std::string& Message() const { return message_; }
    bool HasMessage() const { return hasMessage_; }

private:
    void Next() { Lex(token_); }

    void Lex(Token& t) {
        t = Token{};
        // Bytes are read as unsigned, so that those above 0x7F do not turn negative. A look
        // further ahead is made only when the byte before it is known not to be the terminator,
        // which keeps the reads inside the text.
        const auto at = [this](std::size_t k) { return static_cast<unsigned char>(pos_[k]); };
        while (IsSpace(at(0))) ++pos_;
        const unsigned char c = at(0);
        if (IsDigit(c) || (c == '.' && IsDigit(at(1)))) {
            std::size_t n = 0;
            while (IsDigit(at(n))) ++n;
            if (at(n) == '.') {
                ++n;
                while (IsDigit(at(n))) ++n;
            }
            const unsigned char e = at(n);
            if (e == 'e' || e == 'E' || e == 'd' || e == 'D') {
                // The exponent belongs to the number only when a digit follows: 2e-3 is one token,
                // while 2e gives the number 2 and then the identifier e.
                std::size_t k = n + 1;
                if (at(k) == '+' || at(k) == '-') ++k;
                if (IsDigit(at(k))) {
                    while (IsDigit(at(k))) ++k;
                    n = k;
                }
            }
            std::string digits(pos_, n);
            // strtod does not know the exponent letter d, so 1.5d3 is rewritten to 1.5e3 and gives
            // 1500.
            for (char& ch : digits)
                if (ch == 'd' || ch == 'D') ch = 'e';
            t.code = kTokNumber;
            t.number = std::strtod(digits.c_str(), nullptr);
            pos_ += n;
            return;
        }
        if (IsLetter(c)) {
            std::size_t n = 0;
            while (IsLetter(at(n)) || IsDigit(at(n))) ++n;
            t.code = kTokIdentifier;
            t.text.assign(pos_, n);
            pos_ += n;
            return;
        }
        if (c == 0) return;  // end of text: not consumed, so it keeps coming back
        ++pos_;
        switch (c) {
            case '(':
            case ')':
            case ',':
            case ';':
                t.code = c;
                return;
            case '=':
                t.code = kTokAssignOp;
                t.op = '=';
                return;
            case '+':
            case '-':
            case '*':
            case '/':
            case '%':
                t.op = static_cast<char>(c);
                // pos_ is already past the operator, so this looks at the very next character:
                // "+=" is one assignment token, but "+ =" is two tokens.
                if (at(0) == '=') {
                    ++pos_;
                    t.code = kTokAssignOp;
                } else {
                    t.code = (c == '+' || c == '-') ? kTokAddOp : kTokMulOp;
                }
                return;
            default:
                // A double-byte character is reported whole, never half of it.
                t.code = kTokIllegal;
                t.text.assign(1, static_cast<char>(c));
                // A lead byte at the very end of the text is reported alone; taking a second byte
                // there would step over the terminator.
                if (plat::IsLeadByte(c) && at(0) != 0) t.text += static_cast<char>(*pos_++);
                return;
        }
    }

    bool Fail(std::string message) {
        message_ = std::move(message);
        hasMessage_ = true;
        return false;
    }
    bool SyntaxError() { return Fail("構文エラー"); }
    // Sets no message, so for too deep a nesting Parse returns null with an empty message list.
    bool TooDeep() { return false; }

    const Symbol* Find(const std::string& name) const {
        auto it = symbols_.find(name);
        return it == symbols_.end() ? nullptr : &it->second;
    }

    bool ParseExpr(Expr& out) {
        if (!ParseTerm(out)) return false;
        // Looping instead of recursing groups from the left: 8 - 3 - 2 is (8 - 3) - 2 = 3. It also
        // means that a long sum does not add to the nesting count.
        while (token_.code == kTokAddOp) {
            const char op = token_.op;
            Next();
            Expr right;
            if (!ParseTerm(right)) return false;
            out = MakeBinary(op, std::move(out), std::move(right));
        }
        return true;
    }

    bool ParseTerm(Expr& out) {
        if (!ParseUnary(out)) return false;
        while (token_.code == kTokMulOp) {
            const char op = token_.op;
            Next();
            Expr right;
            if (!ParseUnary(right)) return false;
            out = MakeBinary(op, std::move(out), std::move(right));
        }
        return true;
    }

    // Nested constructs go through here, so the nesting is counted in one place.
    bool Nested(bool (Parser::*parse)(Expr&), Expr& out) {
        // The count is not put back on this path, which is harmless because a false result ends
        // the whole parse.
        if (++nesting_ > kMaxNesting) return TooDeep();
        const bool ok = (this->*parse)(out);
        --nesting_;
        return ok;
    }

    // A sign binds tighter than "*", so -ch1 * 2 negates ch1 first. Signs may be repeated, each
    // adding one level of nesting: - -3 folds back to 3.
    bool ParseUnary(Expr& out) {
        if (token_.code != kTokAddOp) return ParsePrimary(out);
        const char op = token_.op;
        Next();
        Expr operand;
        if (!Nested(&Parser::ParseUnary, operand)) return false;
        out = MakeUnary(op, std::move(operand));
        return true;
    }

    bool ParsePrimary(Expr& out) {
        switch (token_.code) {
            case kTokNumber:
                out = Number(token_.number);
                Next();
                return true;
            case '(':
                Next();
                if (!Nested(&Parser::ParseExpr, out)) return false;
                if (token_.code != ')') return SyntaxError();
                Next();
                return true;
            case kTokIdentifier:
                break;
            default:
                return SyntaxError();
        }
        const std::string name = token_.text;
        Next();
        // An assignment is recognised where an operand is expected, and its right side is a full
        // expression. So 2 * vc1 = ch1 + 3 stores ch1 + 3 and then doubles the value, and chained
        // assignments group from the right.
        if (token_.code == kTokAssignOp) return ParseAssignment(name, out);
        if (token_.code == '(') return ParseCall(name, out);
        return MakeReference(name, out);
    }

    bool ParseAssignment(const std::string& name, Expr& out) {
        const char op = token_.op;
        Next();
        Expr value;
        // The right side is parsed before the target is looked up, so an error in it is reported
        // ahead of an unknown or unsuitable target.
        if (!Nested(&Parser::ParseExpr, value)) return false;
        const Symbol* s = Find(name);
        if (s == nullptr) return Fail("識別子 '" + name + "' は、未定義です。");
        if (s->kind == Symbol::kConstant) return Fail("左辺値は、定数 '" + name + "' です。");
        if (s->kind == Symbol::kFunction) return Fail("左辺値は、関数 '" + name + "' です。");
        Expr e;
        if (op != '=') {
            // A compound assignment loads the old value ahead of the right side: vc1 -= 2 becomes
            // LOAD vc1, PUSH 2, SUB, STORE vc1.
            AppendOperand(e.code, kCalcOpLoad, s->index);
            AppendExpr(e.code, value);
            e.code.push_back(OpcodeOf(op));
        } else {
            AppendExpr(e.code, value);
        }
        AppendOperand(e.code, kCalcOpStore, s->index);
        out = std::move(e);
        return true;
    }

    bool ParseCall(const std::string& name, Expr& out) {
        Next();  // the "("
        std::vector<Expr> args;
        if (token_.code != ')') {
            for (;;) {
                Expr arg;
                if (!Nested(&Parser::ParseExpr, arg)) return false;
                args.push_back(std::move(arg));
                if (token_.code != ',') break;
                Next();
            }
            if (token_.code != ')') return SyntaxError();
        }
        Next();
        const Symbol* s = Find(name);
        if (s == nullptr) return Fail("識別子 '" + name + "'は、未定義です。");
        if (s->kind != Symbol::kFunction) return Fail("'" + name + "'は、または定数です。");
        // The number must match exactly, because CALL carries only the function's index and not
        // how many values were pushed for it.
        if (static_cast<int>(args.size()) != s->argCount) {
            char count[16];
            std::snprintf(count, sizeof count, "%d", static_cast<int>(args.size()));
            return Fail("関数 '" + name + "' が、不正な " + count + "個の引数をともなって呼び出されました。");
        }
        Expr e;
        for (const Expr& arg : args) AppendExpr(e.code, arg);
        const std::int32_t index = s->index;
        e.code.push_back(kCalcOpCall);
        AppendBytes(e.code, &index, 4);
        out = std::move(e);
        return true;
    }

    bool MakeReference(const std::string& name, Expr& out) {
        const Symbol* s = Find(name);
        if (s == nullptr) return Fail("識別子 '" + name + "'は、未定義です。");
        if (s->kind == Symbol::kFunction) return Fail("'" + name + "'は、関数です。");
        if (s->kind == Symbol::kConstant) {
            // As a plain number the constant takes part in folding: with k defined as 3, k * 2
            // becomes the single number 6.
            out = Number(s->value);
            return true;
        }
        out = Expr{};
        AppendOperand(out.code, kCalcOpLoad, s->index);
        return true;
    }

    const char* pos_;
    std::map<std::string, Symbol> symbols_;
    Token token_;
    int nesting_ = 0;
    std::string message_;
    bool hasMessage_ = false;
};

}  // namespace

std::unique_ptr<CalcProgram> CCalcParser::Parse(const char* text, const CalcVariable* variables,
                                                const CalcConstant* constants, const CalcFunction* functions,
                                                CalcMessageList& messages) {
    std::map<std::string, Symbol> symbols;
    const int variableCount = CountVariables(variables);
    const int functionCount = CountFunctions(functions);
    // Later entries replace earlier ones of the same name: the last of several equal variables
    // stays, a constant hides a variable, and a function hides both.
    for (int i = 0; i < variableCount; ++i) symbols[variables[i].name] = Symbol{Symbol::kVariable, i, 0.0, 0};
    for (int i = 0; constants != nullptr && i < kCalcConstantEntries && constants[i].name != nullptr; ++i)
        symbols[constants[i].name] = Symbol{Symbol::kConstant, 0, constants[i].value, 0};
    for (int i = 0; i < functionCount; ++i)
        symbols[functions[i].name] = Symbol{Symbol::kFunction, i, 0.0, functions[i].argCount};

    Parser parser(text != nullptr ? text : "", std::move(symbols));
    auto program = std::make_unique<CalcProgram>();
    if (!parser.Run(program->code)) {
        // The list is emptied even when the parser has no message, so a caller cannot mistake an
        // old message for the reason.
        messages.clear();
        if (parser.HasMessage()) messages.push_back(parser.Message());
        return nullptr;
    }
    // The evaluator's stack is sized once; a formula that would need more is refused here.
    const int depth = MeasureStackDepth(*program, variableCount, functions, functionCount);
    if (depth < 0 || depth > kCalcStackSlots) {
        messages.assign(1, "式が複雑すぎます。");
        return nullptr;
    }
    program->codeLength = static_cast<std::int32_t>(program->code.size());
    program->localSize = 0;
    return program;
}

std::vector<std::string> CCalcParser::Identifiers(const char* text) {
    // An empty symbol map is enough, since collecting identifiers looks none of them up.
    return Parser(text != nullptr ? text : "", {}).Identifiers();
}

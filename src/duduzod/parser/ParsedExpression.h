#pragma once
#include "duduzod/lexer/Word.h"
#include "duduzod/parser/ParsedResult.h"
#include "platform/DeferredRelease.h"

#include <QList>
#include <QString>

#include <memory>

namespace DuDuzod {

namespace ParsedTeardown {
// Trees are torn down by plain recursion to a modest depth, and below it
// through the deferred list, so that a very deep tree never runs out of stack
// and a shallow one costs no more than its nodes.
constexpr int MaxDepth = 32;
inline thread_local int depth = 0;

template <typename... Children>
void Release(Children&... children)
{
    if (depth < MaxDepth) {
        ++depth;
        (children.reset(), ...);
        --depth;
        return;
    }
    (Ruvududor::platform::DeferredRelease::Release(children), ...);
    Ruvududor::platform::DeferredRelease::Drain();
}
} // namespace ParsedTeardown

// Parsed expression records. Their text is the canonical form: every
// operation in its own parentheses, parts separated by single blanks.
class ParsedExpression : public ParsedResult {
public:
    enum class ExpressionType {
        ColorName = 0,
        Literal = 1,
        IdentifierEtc = 2,
        Parenthesis = 3,
        Binary = 4,
        Prefix = 5,
        Suffix = 6,
    };

    ExpressionType Type;

    explicit ParsedExpression(ExpressionType type) : Type(type) {}
    bool IsExpressionRecord() const override { return true; }
};

using ParsedExpressionPtr = std::shared_ptr<ParsedExpression>;

// An argument or index list; a ParsedResult, not an expression.
class ParsedExpressionList : public ParsedResult {
public:
    QList<ParsedExpressionPtr> List;
    ~ParsedExpressionList() override
    {
        for (ParsedExpressionPtr& item : List)
            ParsedTeardown::Release(item);
    }

    QString ToString() const override;
};

using ParsedExpressionListPtr = std::shared_ptr<ParsedExpressionList>;

class ParsedExpressionLiteralNumeric : public ParsedExpression {
public:
    Word Literal;
    explicit ParsedExpressionLiteralNumeric(const Word& literal)
        : ParsedExpression(ExpressionType::Literal), Literal(literal)
    {}
    QString ToString() const override { return Literal.ToNiceString(); }
};

class ParsedExpressionLiteralString : public ParsedExpression {
public:
    Word Literal;
    explicit ParsedExpressionLiteralString(const Word& literal)
        : ParsedExpression(ExpressionType::Literal), Literal(literal)
    {}
    QString ToString() const override { return Literal.ToNiceString(); }
};

// A colour name where a statement takes one (its Type is Literal).
class ParsedExpressionColorName : public ParsedExpression {
public:
    Word ColorName;
    explicit ParsedExpressionColorName(const Word& colorName)
        : ParsedExpression(ExpressionType::Literal), ColorName(colorName)
    {}
    QString ToString() const override { return QStringLiteral("COLOR ") + ColorName.ToNiceString(); }
};

class ParsedExpressionIdentifier : public ParsedExpression {
public:
    Word Identifier;
    explicit ParsedExpressionIdentifier(const Word& identifier)
        : ParsedExpression(ExpressionType::IdentifierEtc), Identifier(identifier)
    {}
    QString ToString() const override { return Identifier.Text; }
};

// name ( arguments )
class ParsedExpressionFunction : public ParsedExpression {
public:
    Word Identifier;
    ParsedExpressionListPtr Indexes;
    ParsedExpressionFunction(const Word& identifier, ParsedExpressionListPtr indexes)
        : ParsedExpression(ExpressionType::IdentifierEtc), Identifier(identifier), Indexes(std::move(indexes))
    {}
    QString ToString() const override;
};

// name [ indexes ]
class ParsedExpressionArray : public ParsedExpression {
public:
    Word Identifier;
    ParsedExpressionListPtr Indexes;
    ParsedExpressionArray(const Word& identifier, ParsedExpressionListPtr indexes)
        : ParsedExpression(ExpressionType::IdentifierEtc), Identifier(identifier), Indexes(std::move(indexes))
    {}
    QString ToString() const override;
};

class ParsedExpressionParenthesis : public ParsedExpression {
public:
    ParsedExpressionPtr Expression;
    explicit ParsedExpressionParenthesis(ParsedExpressionPtr expression)
        : ParsedExpression(ExpressionType::Parenthesis), Expression(std::move(expression))
    {}
    ~ParsedExpressionParenthesis() override { ParsedTeardown::Release(Expression); }
    QString ToString() const override;
};

// An operator between two operands; a unary minus is zero minus the operand.
class ParsedExpressionBinary : public ParsedExpression {
public:
    ParsedExpressionPtr Left;
    Word Op;
    ParsedExpressionPtr Right;
    ParsedExpressionBinary(ParsedExpressionPtr left, const Word& op, ParsedExpressionPtr right)
        : ParsedExpression(ExpressionType::Binary), Left(std::move(left)), Op(op), Right(std::move(right))
    {}
    // Long chains are deep trees: torn down without deep recursion.
    ~ParsedExpressionBinary() override { ParsedTeardown::Release(Left, Right); }
    QString ToString() const override;
};

// NOT; LEN, STR$, CODE, CHR$; a root sign.
class ParsedExpressionPrefix : public ParsedExpression {
public:
    Word Op;
    ParsedExpressionPtr Right;
    ParsedExpressionPrefix(const Word& op, ParsedExpressionPtr right)
        : ParsedExpression(ExpressionType::Prefix), Op(op), Right(std::move(right))
    {}
    ~ParsedExpressionPrefix() override { ParsedTeardown::Release(Right); }
    QString ToString() const override;
};

// A power sign after an atom.
class ParsedExpressionSuffix : public ParsedExpression {
public:
    ParsedExpressionPtr Left;
    Word Op;
    ParsedExpressionSuffix(ParsedExpressionPtr left, const Word& op)
        : ParsedExpression(ExpressionType::Suffix), Left(std::move(left)), Op(op)
    {}
    ~ParsedExpressionSuffix() override { ParsedTeardown::Release(Left); }
    QString ToString() const override;
};

// The INPUT form; a missing default or prompt is an empty string literal.
class ParsedExpressionInput : public ParsedExpression {
public:
    Word Input;
    ParsedExpressionPtr Default;
    ParsedExpressionPtr Prompt;
    ParsedExpressionInput(const Word& input, ParsedExpressionPtr defaultValue, ParsedExpressionPtr prompt)
        : ParsedExpression(ExpressionType::IdentifierEtc), Input(input), Default(std::move(defaultValue)),
          Prompt(std::move(prompt))
    {}
    QString ToString() const override;
};

} // namespace DuDuzod

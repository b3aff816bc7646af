/*
 * Rebuilds a tree of parsed expression records as a tree of executable expression objects. Convert
 * picks the target class by the record's dynamic type and calls itself for the operands, while
 * chains of binary operators go to ConvertBinary, which walks them with a stack of its own. A null
 * child stays null in the result, so optional parts can be passed in without a check. The adapter
 * has no state, and the same instance can serve any number of trees.
 */
#include "duduzod/compiler/DuDuzodExpressionAdapter.h"

#include "duduzod/interpreter/Constants.h"
#include "duduzod/interpreter/Expressions.h"
#include "duduzod/interpreter/NumericFunction.h"

#include <vector>

namespace DuDuzod {

IExpressionPtr DuDuzodExpressionAdapter::Convert(const ParsedExpressionPtr& value) const
{
    if (!value)
        return nullptr;
    ParsedExpression* e = value.get();
    if (auto* array = dynamic_cast<ParsedExpressionArray*>(e)) {
        // An array record without an index list gives an empty argument list, not a null one.
        const QvArgList indexes = array->Indexes ? ConvertList(array->Indexes->List) : QvArgList();
        return std::make_shared<VariableArrayValue>(array->Identifier.Text, indexes);
    }
    if (dynamic_cast<ParsedExpressionBinary*>(e))
        return ConvertBinary(value);
    if (auto* color = dynamic_cast<ParsedExpressionColorName*>(e))
        return std::make_shared<StringConstant>(color->ColorName.Text);
    if (auto* function = dynamic_cast<ParsedExpressionFunction*>(e)) {
        auto call = std::make_shared<NumericFunction>(function->Identifier.Text);
        if (function->Indexes)
            for (const auto& arg : function->Indexes->List)
                call->ArgList.append(Convert(arg));
        return call;
    }
    if (auto* identifier = dynamic_cast<ParsedExpressionIdentifier*>(e))
        return std::make_shared<VariableValue>(identifier->Identifier.Text);
    if (auto* input = dynamic_cast<ParsedExpressionInput*>(e))
        return std::make_shared<NumericInput>(Convert(input->Prompt), Convert(input->Default));
    if (auto* number = dynamic_cast<ParsedExpressionLiteralNumeric*>(e)) {
        // Infinity is passed on as its symbol, through the text constructor; other numbers hand
        // over the value already parsed.
        if (number->Literal.Text == QStringLiteral("∞"))
            return std::make_shared<NumericConstant>(QStringLiteral("∞"));
        return std::make_shared<NumericConstant>(number->Literal.Value);
    }
    if (auto* text = dynamic_cast<ParsedExpressionLiteralString*>(e))
        return std::make_shared<StringConstant>(text->Literal.StringValue);
    // Parentheses leave no node behind, since the shape of the tree already holds the grouping:
    // (1+2)*3 becomes a product whose left operand is the sum.
    if (auto* parenthesis = dynamic_cast<ParsedExpressionParenthesis*>(e))
        return Convert(parenthesis->Expression);
    if (auto* prefix = dynamic_cast<ParsedExpressionPrefix*>(e)) {
        // Operators of this type become a call of the function named by the operator text, with
        // the operand as its one argument.
        if (prefix->Op.OperatorType == LexerTypes::OperatorType::Corvane) {
            auto call = std::make_shared<NumericFunction>(prefix->Op.Text);
            call->ArgList.append(Convert(prefix->Right));
            return call;
        }
        return std::make_shared<NumericSingleExpression>(prefix->Op.Text, Convert(prefix->Right));
    }
    if (auto* suffix = dynamic_cast<ParsedExpressionSuffix*>(e)) {
        // A power suffix is rewritten as the ** operator: x³ becomes x ** 3. A suffix other than ³
        // and ⁴ gives the exponent 2.
        double n = 2;
        if (suffix->Op.Text == QStringLiteral("³"))
            n = 3;
        else if (suffix->Op.Text == QStringLiteral("⁴"))
            n = 4;
        return std::make_shared<InfixExpression>(Convert(suffix->Left), QStringLiteral("**"),
                                                 std::make_shared<NumericConstant>(n));
    }
    return nullptr;
}

IExpressionPtr DuDuzodExpressionAdapter::ConvertBinary(const ParsedExpressionPtr& root) const
{
    // Operator chains are deep trees; converted from an explicit stack, left
    // operands before right ones.
    struct Item {
        // Points at the shared pointer inside the parsed tree, so the tree must stay unchanged
        // while the loop runs.
        const ParsedExpressionPtr* node;
        bool operandsDone;
    };
    std::vector<Item> work{{&root, false}};
    std::vector<IExpressionPtr> done;
    while (!work.empty()) {
        const Item item = work.back();
        work.pop_back();
        auto* binary = dynamic_cast<ParsedExpressionBinary*>(item.node->get());
        // A null operand also comes this way and pushes a null result. Each operand thus fills one
        // place in done, which the two pops below depend on.
        if (!binary) {
            done.push_back(Convert(*item.node));
            continue;
        }
        if (!item.operandsDone) {
            // The node goes back below its operands and is met again once both are converted. For
            // a-b-c the order is a, b, a-b, c, and last the whole.
            work.push_back({item.node, true});
            work.push_back({&binary->Right, false});
            work.push_back({&binary->Left, false});
            continue;
        }
        // The right operand was finished last, so it is on top; taking the left one first would
        // swap the sides of a subtraction.
        IExpressionPtr right = std::move(done.back());
        done.pop_back();
        IExpressionPtr left = std::move(done.back());
        done.pop_back();
        done.push_back(std::make_shared<InfixExpression>(std::move(left), binary->Op.Text, std::move(right)));
    }
    return done.empty() ? nullptr : std::move(done.back());
}

QvArgList DuDuzodExpressionAdapter::ConvertList(const QList<ParsedExpressionPtr>& list) const
{
    QvArgList converted;
    converted.reserve(list.size());
    // Null items are kept as null entries, so the positions of the arguments do not shift.
    for (const auto& item : list)
        converted.append(Convert(item));
    return converted;
}

} // namespace DuDuzod

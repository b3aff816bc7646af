/*
 * Holds the parsed form of BASIC statements: plain records that keep the words and operand
 * expressions of a statement and do no parsing or running themselves. Code that knows a record
 * only as a ParsedResult calls Accept with a visitor, and the call comes back as the Visit
 * overload for the exact class, which then reads the public fields. Accept goes no deeper, so
 * operands and nested statements are walked by the visitor itself. ParserTest compares the
 * ToString texts character by character, so a change of spacing in one shows up there.
 */
#pragma once
#include "duduzod/lexer/Word.h"
#include "duduzod/parser/ParsedExpression.h"
#include "duduzod/parser/ParsedResult.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace DuDuzod {

// One record per statement kind. Expression operands may be null where the
// statement allows them to be absent. ToString gives the canonical text.

class ParsedASSERT : public ParsedResult {
public:
    Word Statement;
    // ASSERT (1=2) has the text ASSERT ( ( 1 = 2 ) ): the inner pair comes from the comparison,
    // the outer one from the parentheses in the source.
    ParsedExpressionPtr RHS;
    ParsedASSERT(const Word& statement, ParsedExpressionPtr rhs) : Statement(statement), RHS(std::move(rhs)) {}
    QString ToString() const override;
    // This body is repeated in the statement records because the Visit overload is chosen by the
    // static type of *this; moved into a shared base, it would pass the base type instead.
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

// The default constructor gives the bare BEEP, with both operands null, so a reader must test them
// before use.
class ParsedBEEP : public ParsedResult {
public:
    ParsedExpressionPtr Duration;
    ParsedExpressionPtr Pitch;
    ParsedBEEP() = default;
    ParsedBEEP(ParsedExpressionPtr duration, ParsedExpressionPtr pitch)
        : Duration(std::move(duration)), Pitch(std::move(pitch))
    {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedBlankLine : public ParsedResult {
public:
    Word Blank;
    explicit ParsedBlankLine(const Word& blank) : Blank(blank) {}
    QString ToString() const override { return QStringLiteral("BLANK LINE"); }
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

// CALL SIN(x) and the implicit SIN(x) both have the text CALL SIN ( x ); only Statement still
// tells which form was written.
class ParsedCALL : public ParsedResult {
public:
    Word Statement;          // CALL, or the name of an implicit call
    ParsedExpressionPtr RHS; // a ParsedExpressionFunction
    ParsedCALL(const Word& statement, ParsedExpressionPtr rhs) : Statement(statement), RHS(std::move(rhs)) {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

// The two operands stand side by side without a comma: CLS RED 10 has the text CLS COLOR RED 10.
// The default constructor leaves both null, which is a bare CLS.
class ParsedCLS : public ParsedResult {
public:
    ParsedExpressionPtr Background;
    ParsedExpressionPtr Foreground;
    ParsedCLS() = default;
    ParsedCLS(ParsedExpressionPtr background, ParsedExpressionPtr foreground)
        : Background(std::move(background)), Foreground(std::move(foreground))
    {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedCONSOLE : public ParsedResult {
public:
    ParsedExpressionListPtr Values;
    explicit ParsedCONSOLE(ParsedExpressionListPtr values) : Values(std::move(values)) {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedDATA : public ParsedResult {
public:
    QList<ParsedExpressionPtr> Data; // literal numbers and strings
    // Copying the list copies the pointers and not the expressions behind them, so those stay
    // shared with the caller's list.
    explicit ParsedDATA(const QList<ParsedExpressionPtr>& data) : Data(data) {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedDIM : public ParsedResult {
public:
    Word Identifier;
    // DIM A(10) fills only this size, and DIM A() leaves both null, so either one needs a null
    // test before it is read.
    ParsedExpressionPtr Size1;
    ParsedExpressionPtr Size2;
    ParsedDIM(const Word& identifier, ParsedExpressionPtr size1, ParsedExpressionPtr size2)
        : Identifier(identifier), Size1(std::move(size1)), Size2(std::move(size2))
    {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedDUMP : public ParsedResult {
public:
    QString ToString() const override { return QStringLiteral("DUMP"); }
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

// Stands for an ELSE on a line of its own, inside a block IF. The ELSE of a one-line IF makes no
// such record; its statement goes into ParsedIF::ElseStatement.
class ParsedELSE : public ParsedResult {
public:
    QString ToString() const override { return QStringLiteral("ELSE"); }
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedRESTORE : public ParsedResult {
public:
    QString ToString() const override { return QStringLiteral("RESTORE"); }
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedENDIF : public ParsedResult {
public:
    // With Cmd set, the end of a block can be recognized through the base class, without a visitor
    // or a cast. It also keeps END IF apart from a plain END, which is a ParsedSTOP.
    ParsedENDIF() { Cmd = LexerTypes::Cmd::ENDIF; }
    QString ToString() const override { return QStringLiteral("END IF"); }
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedEXPRESSION : public ParsedResult {
public:
    ParsedExpressionPtr RHS;
    explicit ParsedEXPRESSION(ParsedExpressionPtr rhs) : RHS(std::move(rhs)) {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedFOR : public ParsedResult {
public:
    Word Identifier;
    ParsedExpressionPtr From;
    ParsedExpressionPtr To;
    // When null, the text has no STEP part, as in FOR i = 1 TO 10; the record puts no default in
    // its place, so its reader has to choose one.
    ParsedExpressionPtr Step; // may be absent
    ParsedFOR(const Word& identifier, ParsedExpressionPtr from, ParsedExpressionPtr to, ParsedExpressionPtr step)
        : Identifier(identifier), From(std::move(from)), To(std::move(to)), Step(std::move(step))
    {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedFOREVER : public ParsedResult {
public:
    // A bare FOREVER has the text FOREVER WAIT, so the word WAIT is filled in here even when the
    // source leaves it out.
    Word ForeverType; // WAIT or STOP
    explicit ParsedFOREVER(const Word& foreverType) : ForeverType(foreverType) {}
    QString ToString() const override { return QStringLiteral("FOREVER ") + ForeverType.Text; }
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedFUNCTION : public ParsedResult {
public:
    Word FunctionName;
    // The parameter names in the order written; the list is empty for FUNCTION A().
    QList<Word> Args;
    ParsedFUNCTION(const Word& functionName, const QList<Word>& args) : FunctionName(functionName), Args(args) {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedGLOBAL : public ParsedResult {
public:
    QList<Word> Identifiers;
    explicit ParsedGLOBAL(const QList<Word>& identifiers) : Identifiers(identifiers) {}
    QStringList AsNames() const;
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedGOSUB : public ParsedResult {
public:
    // Kept as a word, neither turned into a number nor tied to the target line, so the record says
    // nothing about whether that line exists.
    Word Line;
    explicit ParsedGOSUB(const Word& line) : Line(line) {}
    QString ToString() const override { return QStringLiteral("GOSUB ") + Line.Text; }
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedGOTO : public ParsedResult {
public:
    Word Line;
    explicit ParsedGOTO(const Word& line) : Line(line) {}
    QString ToString() const override { return QStringLiteral("GOTO ") + Line.Text; }
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

// A block IF when Statement is absent; else a one-line IF.
class ParsedIF : public ParsedResult {
public:
    // The text puts a pair of parentheses of its own around this: IF i<10 THEN j=2 gives IF ( ( i
    // < 10 ) ) THEN LET j = 2, where the inner pair belongs to the comparison.
    ParsedExpressionPtr Value;
    // A branch is a full statement record and may be another ParsedIF, so code that walks the
    // branches recurses. ParserLimits::MaxIfChain bounds such a chain at 100 on one line.
    ParsedResultPtr Statement;
    ParsedResultPtr ElseStatement;
    ParsedIF(ParsedExpressionPtr value, ParsedResultPtr statement, ParsedResultPtr elseStatement)
        : Value(std::move(value)), Statement(std::move(statement)), ElseStatement(std::move(elseStatement))
    {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedIMPORTFUNCTIONSFROM : public ParsedResult {
public:
    Word PackageName; // kind String, the name without quotes
    explicit ParsedIMPORTFUNCTIONSFROM(const Word& packageName) : PackageName(packageName)
    {
        // Lets code that holds only a ParsedResult pick out the imports by Cmd.
        Cmd = LexerTypes::Cmd::IMPORTFUNCTIONSFROM;
    }
    QString ToString() const override { return QStringLiteral("IMPORT FUNCTIONS FROM ") + PackageName.Text; }
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

// This is the statement form, as in INPUT i. INPUT on the right of a LET, with its DEFAULT and
// PROMPT, is an expression and lies in ParsedLET::RHS.
class ParsedINPUT : public ParsedResult {
public:
    QList<Word> Identifiers;
    explicit ParsedINPUT(const QList<Word>& identifiers) : Identifiers(identifiers) {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedREAD : public ParsedResult {
public:
    QList<Word> Identifiers;
    explicit ParsedREAD(const QList<Word>& identifiers) : Identifiers(identifiers) {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

// The implicit form and square brackets both vanish in the text: memory[0] = memory[0]+1 gives LET
// memory ( 0 ) = ( memory ( 0 ) + 1 ). Statement is what still shows whether LET was written.
class ParsedLET : public ParsedResult {
public:
    Word Statement;          // LET, or the target's name for an implicit LET
    ParsedExpressionPtr LHS; // a name, name(...) or name[...]
    Word Assignment;         // "="
    ParsedExpressionPtr RHS;
    ParsedLET(const Word& statement, ParsedExpressionPtr lhs, const Word& assignment, ParsedExpressionPtr rhs)
        : Statement(statement), LHS(std::move(lhs)), Assignment(assignment), RHS(std::move(rhs))
    {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedNEXT : public ParsedResult {
public:
    // Only the name is kept; the record has no link to the ParsedFOR that it closes.
    Word Identifier;
    explicit ParsedNEXT(const Word& identifier) : Identifier(identifier) {}
    QString ToString() const override { return QStringLiteral("NEXT ") + Identifier.Text; }
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedPAPER : public ParsedResult {
public:
    ParsedExpressionPtr Value;
    explicit ParsedPAPER(ParsedExpressionPtr value) : Value(std::move(value)) {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedPAUSE : public ParsedResult {
public:
    ParsedExpressionPtr Value;
    explicit ParsedPAUSE(ParsedExpressionPtr value) : Value(std::move(value)) {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedRAND : public ParsedResult {
public:
    ParsedExpressionPtr Value;
    explicit ParsedRAND(ParsedExpressionPtr value) : Value(std::move(value)) {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedPLAY : public ParsedResult {
public:
    // The text prints this word after the statement's own, so PLAY ABC becomes PLAY PLAY ABC,
    // while PLAY STOP stays as it is.
    Word PlayType;             // ONNOTE, STOP, WAIT, or a made word PLAY
    ParsedExpressionPtr Value; // absent for STOP and WAIT
    ParsedPLAY(const Word& playType, ParsedExpressionPtr value) : PlayType(playType), Value(std::move(value)) {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

// One item of a PRINT: the separator before it ("," ";" or a made "AT" or
// "?"), the position of an AT item and the value.
class ParsedPRINTExpression : public ParsedResult {
public:
    // An AT item carries the made word AT in place of the separator before it: PRINT AT 1,2 3 ; AT
    // 4,5 6 loses its semicolon in the text.
    Word SpaceType;
    ParsedExpressionPtr Row;
    ParsedExpressionPtr Col;
    // May be absent: the closing semicolon of PRINT 1;2; makes a third item that has a separator
    // and no value.
    ParsedExpressionPtr Print;
    // Without a separator word the item gets the made word "?".
    ParsedPRINTExpression(const Word* spaceType, ParsedExpressionPtr row, ParsedExpressionPtr col,
                          ParsedExpressionPtr print);
    // Accept is not overridden here. ParsedPRINT hands only itself to a visitor, which reaches the
    // items through Expressions.
    QString ToString() const override;
};

using ParsedPRINTExpressionPtr = std::shared_ptr<ParsedPRINTExpression>;

class ParsedPRINT : public ParsedResult {
public:
    QList<ParsedPRINTExpressionPtr> Expressions;
    explicit ParsedPRINT(const QList<ParsedPRINTExpressionPtr>& expressions) : Expressions(expressions) {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedREM : public ParsedResult {
public:
    Word Statement;
    Word RHS; // the rest of the line as written
    ParsedREM(const Word& statement, const Word& rhs) : Statement(statement), RHS(rhs) {}
    // No blank is added after REM because RHS still has the one from the source; for REM A it
    // starts with that blank. Adding one here would double it.
    QString ToString() const override { return QStringLiteral("REM") + RHS.Text; }
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedRETURN : public ParsedResult {
public:
    // Null for a bare RETURN.
    ParsedExpressionPtr Value;
    explicit ParsedRETURN(ParsedExpressionPtr value) : Value(std::move(value)) {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

class ParsedSPEAK : public ParsedResult {
public:
    // SPEAK VOICE A 10 has both operands, while SPEAK 10 leaves this one null.
    ParsedExpressionPtr Voice; // may be absent
    ParsedExpressionPtr Value;
    ParsedSPEAK(ParsedExpressionPtr voice, ParsedExpressionPtr value) : Voice(std::move(voice)), Value(std::move(value))
    {}
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

// A record of its own because it has nothing to speak; a visitor therefore handles it apart from
// ParsedSPEAK and need not expect a SPEAK without a value.
class ParsedSPEAKLISTVOICES : public ParsedResult {
public:
    QString ToString() const override { return QStringLiteral("SPEAK LIST VOICES"); }
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

// STOP and END; Cmd is the keyword's.
class ParsedSTOP : public ParsedResult {
public:
    bool IsSilent = false;
    Word Stop;
    ParsedExpressionPtr Value; // may be absent
    ParsedSTOP(bool isSilent, const Word& stop, ParsedExpressionPtr value)
        : IsSilent(isSilent), Stop(stop), Value(std::move(value))
    {
        // Any word other than END is taken as STOP, so Cmd has one of just two values whatever
        // word is passed.
        Cmd = stop.Cmd == LexerTypes::Cmd::END ? LexerTypes::Cmd::END : LexerTypes::Cmd::STOP;
    }
    QString ToString() const override;
    void Accept(ParsedRecordVisitor& visitor) const override { visitor.Visit(*this); }
};

} // namespace DuDuzod

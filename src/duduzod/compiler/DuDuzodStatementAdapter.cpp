/*
 * Parses program text and turns its records into FullStatement lines that hold executable
 * statements. Parse receives the records one at a time from ProgramParser and passes each to
 * Convert, where a RecordConverter visits the record, builds the statement and may replace the
 * error text. Expressions inside a record go through the shared ExpressionAdapter, and the
 * branches of an IF go back through Convert. A conversion reports trouble either by setting the
 * error text or by throwing, and Parse turns a thrown std::exception into a remark line with an
 * error.
 */
#include "duduzod/compiler/DuDuzodStatementAdapter.h"

#include "duduzod/interpreter/ErrorLogger.h"
#include "duduzod/lexer/Commands.h"
#include "duduzod/parser/ParsedStatements.h"
#include "duduzod/parser/ProgramParser.h"
#include "duduzod/statements/ConsoleStatements.h"
#include "duduzod/statements/DataStatements.h"
#include "duduzod/statements/FlowStatements.h"
#include "duduzod/statements/SoundStatements.h"

#include <QHash>

#include <stdexcept>

namespace DuDuzod {

using C = LexerTypes::Cmd;

QString DuDuzodStatementAdapter::CmdName(LexerTypes::Cmd cmd)
{
    return CommandName(cmd);
}

QList<FullStatementPtr> DuDuzodStatementAdapter::Parse(const QString& txt) const
{
    QList<FullStatementPtr> list;
    // Each line converts as soon as it is parsed: its records are gone
    // before the next line's are made, and the program's objects are not
    // spread among them.
    ProgramParser::Parse(txt, [&](const ParsedResultPtr& record) {
        if (!record)
            return;
        // Create errors written while this line converts name its line.
        ErrorLogger::Current().Line = record->SourceCodeLine;
        FullStatementPtr line;
        try {
            line = Convert(record);
        } catch (const std::exception& e) {
            // One bad line must not lose the others: it is reported by itself.
            line = std::make_shared<FullStatement>(record->LineNumber, std::make_shared<Rem>(record->ToString()));
            line->StatementError =
                QStringLiteral("ERROR: %1 in %2").arg(QString::fromUtf8(e.what()), record->ToString());
        }
        // Reached after a caught exception as well, so an error logged between lines does not
        // carry the number of the line before.
        ErrorLogger::Current().Line = 0;
        if (!line)
            return;
        // Set here for converted and replaced lines alike; the compiler's error reports take their
        // line number from it.
        line->SourceCodeLine = record->SourceCodeLine;
        list.append(line);
    });
    return list;
}

PrintExpression DuDuzodStatementAdapter::Convert(const ParsedPRINTExpression& exp) const
{
    // Separator text that matches none of the cases below keeps Default, the same as "?".
    PrintSpaceType type = PrintSpaceType::Default;
    const QString& space = exp.SpaceType.Text;
    if (space == QLatin1String("?"))
        type = PrintSpaceType::Default;
    else if (space == QLatin1String("\n"))
        type = PrintSpaceType::Newline;
    else if (space == QLatin1String(","))
        type = PrintSpaceType::Tab;
    else if (space == QLatin1String(";"))
        type = PrintSpaceType::NoSpace;
    else if (space == QLatin1String("AT"))
        type = PrintSpaceType::At;
    // The row, column and value are converted whatever the separator is; those the record lacks
    // arrive as null.
    return PrintExpression(type, ExpressionAdapter.Convert(exp.Row), ExpressionAdapter.Convert(exp.Col),
                           ExpressionAdapter.Convert(exp.Print));
}

namespace {

// Makes the statement of one record. A record converts through the Visit of
// its class; error starts as the record's own error text and a conversion
// may replace it.
class RecordConverter : public ParsedRecordVisitor {
public:
    RecordConverter(const DuDuzodStatementAdapter& adapter, const QString& error)
        : adapter(adapter), ea(adapter.ExpressionAdapter), error(error)
    {}

    // Both references point into the adapter that started the conversion, so a converter must not
    // outlive it; Convert keeps it as a local variable.
    const DuDuzodStatementAdapter& adapter;
    const DuDuzodExpressionAdapter& ea;
    // Stays null until a Visit sets it, and a Visit that only sets the error leaves the line
    // without a statement.
    IStatementPtr statement;
    QString error;

    // A record of no statement class: an expression, or one the parser does
    // not make.
    void Visit(const ParsedResult& r) override
    {
        // A LET that ends up here gets an error and no statement, while other unhandled commands
        // become a remark holding their text.
        if (r.Cmd == C::LET) {
            const QString text = r.ToString();
            error = QStringLiteral("ERROR: unknown type of LET %1 in %2").arg(text, text);
            return;
        }
        statement = std::make_shared<Rem>(r.ToString());
        error = QStringLiteral("ERROR: unhandled %1 in %2").arg(DuDuzodStatementAdapter::CmdName(r.Cmd), r.ToString());
    }
    void Visit(const ParsedParseError& r) override
    {
        // The remark keeps the faulty text in the program listing. The error is two-part: the
        // parser's message, then the marked statement on a line of its own.
        statement = std::make_shared<Rem>(QStringLiteral("ERROR IN %1").arg(r.ToString()));
        error = r.Message + QLatin1Char('\n') + r.MarkedStatement;
    }
    void Visit(const ParsedASSERT& r) override
    {
        // The cast gives null when the condition does not convert to an InfixExpression: a
        // comparison of two values passes, a lone variable does not.
        statement = std::make_shared<AssertExpression>(std::dynamic_pointer_cast<InfixExpression>(ea.Convert(r.RHS)));
    }
    void Visit(const ParsedBEEP& r) override
    {
        statement = std::make_shared<Beep>(ea.Convert(r.Duration), ea.Convert(r.Pitch));
    }
    void Visit(const ParsedBlankLine&) override
    {
        // A blank line is still a statement and takes up an index in the list, so it can carry a
        // label like other lines.
        auto rem = std::make_shared<Rem>(QString());
        rem->RemarkType = Rem::RemType::BLANKLINE;
        statement = rem;
    }
    void Visit(const ParsedCALL& r) override { statement = std::make_shared<Call>(ea.Convert(r.RHS)); }
    void Visit(const ParsedCLS& r) override
    {
        statement = std::make_shared<Cls>(ea.Convert(r.Background), ea.Convert(r.Foreground));
    }
    void Visit(const ParsedCONSOLE& r) override
    {
        statement = std::make_shared<Console>(r.Values ? ea.ConvertList(r.Values->List) : QvArgList());
    }
    void Visit(const ParsedDATA& r) override { statement = std::make_shared<Data>(ea.ConvertList(r.Data)); }
    void Visit(const ParsedDIM& r) override
    {
        statement = std::make_shared<Dim>(r.Identifier.Text, ea.Convert(r.Size1), ea.Convert(r.Size2));
    }
    void Visit(const ParsedDUMP&) override { statement = std::make_shared<Dump>(); }
    void Visit(const ParsedELSE&) override { statement = std::make_shared<Else>(); }
    void Visit(const ParsedENDIF&) override { statement = std::make_shared<EndIf>(); }
    void Visit(const ParsedEXPRESSION& r) override { statement = std::make_shared<ExpressionEval>(ea.Convert(r.RHS)); }
    void Visit(const ParsedFOR& r) override
    {
        statement = std::make_shared<For>(r.Identifier.Text, ea.Convert(r.From), ea.Convert(r.To), ea.Convert(r.Step));
    }
    void Visit(const ParsedFOREVER& r) override
    {
        const C type = r.ForeverType.Cmd;
        if (type == C::STOP) {
            statement = std::make_shared<Forever>(Forever::ForeverType::Stop);
            return;
        }
        // Wait is also the fallback for an unknown type, so the line has a statement to go with
        // its error.
        statement = std::make_shared<Forever>(Forever::ForeverType::Wait);
        if (type != C::WAIT)
            error = QStringLiteral("ERROR: unknown FOREVER type %1").arg(DuDuzodStatementAdapter::CmdName(type));
    }
    void Visit(const ParsedFUNCTION& r) override
    {
        // The record supplies only the name and the argument names. The body comes as separate
        // lines after this one, which the linker gathers until the closing RETURN.
        FunctionArglistDefine arglist;
        for (const auto& arg : r.Args)
            arglist.AddArg(arg.Text);
        statement = std::make_shared<FunctionStatement>(r.FunctionName.Text, arglist);
    }
    void Visit(const ParsedGLOBAL& r) override { statement = std::make_shared<Global>(r.AsNames()); }
    void Visit(const ParsedGOSUB& r) override { statement = std::make_shared<Gosub>(r.Line.Text); }
    void Visit(const ParsedGOTO& r) override { statement = std::make_shared<Goto>(r.Line.Text); }
    void Visit(const ParsedIF& r) override
    {
        // The branches' own error texts are not reported.
        const FullStatementPtr then = adapter.Convert(r.Statement);
        const FullStatementPtr otherwise = adapter.Convert(r.ElseStatement);
        statement = std::make_shared<If>(ea.Convert(r.Value), then ? then->Statement : nullptr,
                                         otherwise ? otherwise->Statement : nullptr);
    }
    void Visit(const ParsedIMPORTFUNCTIONSFROM& r) override
    {
        statement = std::make_shared<Import>(QStringLiteral("FUNCTIONS"), r.PackageName.Text);
    }
    void Visit(const ParsedINPUT& r) override
    {
        QStringList names;
        for (const auto& word : r.Identifiers)
            names.append(word.Text);
        statement = std::make_shared<Input>(names);
    }
    // Handles three kinds of target: a plain name, an array element, and a function call, which is
    // read as an element with its arguments as indexes. In the last two cases the Let gets a
    // VariableArrayValue instead of a name.
    void Visit(const ParsedLET& r) override
    {
        const IExpressionPtr value = ea.Convert(r.RHS);
        if (auto* name = dynamic_cast<ParsedExpressionIdentifier*>(r.LHS.get())) {
            statement = std::make_shared<Let>(name->Identifier.Text, value);
            return;
        }
        QString target;
        ParsedExpressionListPtr indexes;
        if (auto* array = dynamic_cast<ParsedExpressionArray*>(r.LHS.get())) {
            target = array->Identifier.Text;
            indexes = array->Indexes;
        } else if (auto* function = dynamic_cast<ParsedExpressionFunction*>(r.LHS.get())) {
            target = function->Identifier.Text;
            indexes = function->Indexes;
        } else {
            // A null target gets here too, since the casts above give null for it. Parse catches
            // the exception and reports the line.
            throw std::runtime_error("the target of the assignment is not a name or an element");
        }
        // Checked before the list is read, because at(0) needs an entry and an element without a
        // first index cannot be addressed.
        if (!indexes || indexes->List.isEmpty() || !indexes->List.first())
            throw std::runtime_error(QStringLiteral("the element %1 needs an index").arg(target).toStdString());
        IExpressionPtr index1 = ea.Convert(indexes->List.at(0));
        // The second index is optional: with one index in the list it stays null.
        IExpressionPtr index2 = indexes->List.size() > 1 ? ea.Convert(indexes->List.at(1)) : nullptr;
        statement = std::make_shared<Let>(std::make_shared<VariableArrayValue>(target, index1, index2), value);
    }
    void Visit(const ParsedNEXT& r) override { statement = std::make_shared<Next>(r.Identifier.Text); }
    void Visit(const ParsedPAPER& r) override { statement = std::make_shared<Paper>(ea.Convert(r.Value)); }
    void Visit(const ParsedPAUSE& r) override { statement = std::make_shared<Pause>(ea.Convert(r.Value)); }
    void Visit(const ParsedPLAY& r) override
    {
        static const QHash<C, Play::PlayType> types{{C::PLAY, Play::PlayType::Play},
                                                    {C::STOP, Play::PlayType::Stop},
                                                    {C::WAIT, Play::PlayType::Wait},
                                                    {C::ONNOTE, Play::PlayType::OnNote}};
        const C type = r.PlayType.Cmd;
        if (!types.contains(type))
            error = QStringLiteral("ERROR: PLAY %1 is unknown").arg(DuDuzodStatementAdapter::CmdName(type));
        // An unknown type falls back to Play, and the error set above goes with the line.
        statement = std::make_shared<Play>(types.value(type, Play::PlayType::Play), ea.Convert(r.Value));
    }
    void Visit(const ParsedPRINT& r) override
    {
        QList<PrintExpression> items;
        for (const auto& item : r.Expressions)
            if (item)
                items.append(adapter.Convert(*item));
        statement = std::make_shared<PrintAt>(items);
    }
    void Visit(const ParsedRAND& r) override { statement = std::make_shared<Rand>(ea.Convert(r.Value)); }
    void Visit(const ParsedREAD& r) override
    {
        QList<std::shared_ptr<VariableValue>> variables;
        for (const auto& word : r.Identifiers)
            variables.append(std::make_shared<VariableValue>(word.Text));
        statement = std::make_shared<Read>(variables);
    }
    void Visit(const ParsedREM& r) override { statement = std::make_shared<Rem>(r.RHS.Text); }
    void Visit(const ParsedRESTORE&) override { statement = std::make_shared<Restore>(); }
    void Visit(const ParsedRETURN& r) override { statement = std::make_shared<Return>(ea.Convert(r.Value)); }
    void Visit(const ParsedSPEAK& r) override
    {
        statement = std::make_shared<Speak>(ea.Convert(r.Voice), ea.Convert(r.Value));
    }
    void Visit(const ParsedSPEAKLISTVOICES&) override { statement = std::make_shared<SpeakListVoices>(); }
    // STOP and END share a record; END returns from the program.
    void Visit(const ParsedSTOP& r) override
    {
        if (r.Cmd == C::END)
            statement = std::make_shared<Return>(ea.Convert(r.Value), true);
        else
            statement = std::make_shared<Stop>(ea.Convert(r.Value), r.IsSilent);
    }
};

} // namespace

FullStatementPtr DuDuzodStatementAdapter::Convert(const ParsedResultPtr& result) const
{
    if (!result)
        return nullptr;
    auto line = std::make_shared<FullStatement>(result->LineNumber, nullptr);
    // Starts from the error text the parser left on the record, so an error already known survives
    // unless a Visit writes another.
    RecordConverter converter(*this, result->StatementError);
    result->Accept(converter);
    line->Statement = converter.statement;
    // A null string means that there is no error; only then is the line's own error text left
    // alone.
    if (!converter.error.isNull())
        line->StatementError = converter.error;
    return line;
}

} // namespace DuDuzod

#include "duduzod/compiler/DuDuzodStatementAdapter.h"

#include "duduzod/interpreter/ErrorLogger.h"
#include "duduzod/parser/ParsedStatements.h"
#include "duduzod/parser/ProgramParser.h"
#include "duduzod/statements/ConsoleStatements.h"
#include "duduzod/statements/DataStatements.h"
#include "duduzod/statements/FlowStatements.h"
#include "duduzod/statements/SoundStatements.h"

#include <stdexcept>

namespace DuDuzod {

using C = LexerTypes::Cmd;

QString DuDuzodStatementAdapter::CmdName(LexerTypes::Cmd cmd)
{
    switch (cmd) {
    case C::ParseError: return QStringLiteral("ParseError");
    case C::NotCommand: return QStringLiteral("NotCommand");
    case C::ASSERT: return QStringLiteral("ASSERT");
    case C::BEEP: return QStringLiteral("BEEP");
    case C::CALL: return QStringLiteral("CALL");
    case C::CLS: return QStringLiteral("CLS");
    case C::CONSOLE: return QStringLiteral("CONSOLE");
    case C::DATA: return QStringLiteral("DATA");
    case C::DIM: return QStringLiteral("DIM");
    case C::DUMP: return QStringLiteral("DUMP");
    case C::ELSE: return QStringLiteral("ELSE");
    case C::END: return QStringLiteral("END");
    case C::ENDIF: return QStringLiteral("ENDIF");
    case C::EXPRESSION: return QStringLiteral("EXPRESSION");
    case C::FOR: return QStringLiteral("FOR");
    case C::FOREVER: return QStringLiteral("FOREVER");
    case C::FUNCTION: return QStringLiteral("FUNCTION");
    case C::GLOBAL: return QStringLiteral("GLOBAL");
    case C::GOSUB: return QStringLiteral("GOSUB");
    case C::GOTO: return QStringLiteral("GOTO");
    case C::IF: return QStringLiteral("IF");
    case C::IMPORT: return QStringLiteral("IMPORT");
    case C::IMPORTFUNCTIONSFROM: return QStringLiteral("IMPORTFUNCTIONSFROM");
    case C::INPUT: return QStringLiteral("INPUT");
    case C::LET: return QStringLiteral("LET");
    case C::NEXT: return QStringLiteral("NEXT");
    case C::PAPER: return QStringLiteral("PAPER");
    case C::PAUSE: return QStringLiteral("PAUSE");
    case C::PLAY: return QStringLiteral("PLAY");
    case C::PRINT: return QStringLiteral("PRINT");
    case C::RAND: return QStringLiteral("RAND");
    case C::READ: return QStringLiteral("READ");
    case C::RESTORE: return QStringLiteral("RESTORE");
    case C::RETURN: return QStringLiteral("RETURN");
    case C::REM: return QStringLiteral("REM");
    case C::SPEAK: return QStringLiteral("SPEAK");
    case C::STOP: return QStringLiteral("STOP");
    case C::AT: return QStringLiteral("AT");
    case C::DEFAULT: return QStringLiteral("DEFAULT");
    case C::FROM: return QStringLiteral("FROM");
    case C::FUNCTIONS: return QStringLiteral("FUNCTIONS");
    case C::LIST: return QStringLiteral("LIST");
    case C::ONNOTE: return QStringLiteral("ONNOTE");
    case C::PROMPT: return QStringLiteral("PROMPT");
    case C::SILENT: return QStringLiteral("SILENT");
    case C::STEP: return QStringLiteral("STEP");
    case C::THEN: return QStringLiteral("THEN");
    case C::TO: return QStringLiteral("TO");
    case C::VOICE: return QStringLiteral("VOICE");
    case C::VOICES: return QStringLiteral("VOICES");
    case C::WAIT: return QStringLiteral("WAIT");
    case C::BLANKLINE: return QStringLiteral("BLANKLINE");
    case C::AND: return QStringLiteral("AND");
    case C::NOT: return QStringLiteral("NOT");
    case C::OR: return QStringLiteral("OR");
    case C::LEN: return QStringLiteral("LEN");
    case C::STR: return QStringLiteral("STR");
    case C::CODE: return QStringLiteral("CODE");
    case C::CHR: return QStringLiteral("CHR");
    }
    return QString::number(static_cast<int>(cmd));
}

QList<FullStatementPtr> DuDuzodStatementAdapter::Parse(const QString& txt) const
{
    QList<FullStatementPtr> list;
    const QList<ParsedResultPtr> records = ProgramParser::Parse(txt);
    for (const auto& record : records) {
        if (!record)
            continue;
        // Create errors written while this line converts name its line.
        ErrorLogger::Line = record->SourceCodeLine;
        FullStatementPtr line;
        try {
            line = Convert(record);
        } catch (const std::exception& e) {
            // One bad line must not lose the others: it is reported by itself.
            line = std::make_shared<FullStatement>(record->LineNumber, std::make_shared<Rem>(record->ToString()));
            line->StatementError = QStringLiteral("ERROR: %1 in %2").arg(QString::fromUtf8(e.what()), record->ToString());
        }
        ErrorLogger::Line = 0;
        if (!line)
            continue;
        line->SourceCodeLine = record->SourceCodeLine;
        list.append(line);
    }
    return list;
}

PrintExpression DuDuzodStatementAdapter::Convert(const ParsedPRINTExpression& exp) const
{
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
    return PrintExpression(type, ExpressionAdapter.Convert(exp.Row), ExpressionAdapter.Convert(exp.Col),
                           ExpressionAdapter.Convert(exp.Print));
}

FullStatementPtr DuDuzodStatementAdapter::Convert(const ParsedResultPtr& result) const
{
    if (!result)
        return nullptr;
    auto line = std::make_shared<FullStatement>(result->LineNumber, nullptr);
    const auto& ea = ExpressionAdapter;
    QString error = result->StatementError;
    IStatementPtr statement;
    ParsedResult* r = result.get();

    switch (result->Cmd) {
    case C::ParseError: {
        auto* parseError = dynamic_cast<ParsedParseError*>(r);
        statement = std::make_shared<Rem>(QStringLiteral("ERROR IN %1").arg(r->ToString()));
        if (parseError)
            error = parseError->Message + QLatin1Char('\n') + parseError->MarkedStatement;
        break;
    }
    case C::ASSERT: {
        auto* p = dynamic_cast<ParsedASSERT*>(r);
        auto condition = p ? std::dynamic_pointer_cast<InfixExpression>(ea.Convert(p->RHS)) : nullptr;
        statement = std::make_shared<AssertExpression>(condition);
        break;
    }
    case C::BEEP: {
        auto* p = dynamic_cast<ParsedBEEP*>(r);
        statement = p ? std::make_shared<Beep>(ea.Convert(p->Duration), ea.Convert(p->Pitch)) : std::make_shared<Beep>();
        break;
    }
    case C::CALL: {
        auto* p = dynamic_cast<ParsedCALL*>(r);
        statement = std::make_shared<Call>(p ? ea.Convert(p->RHS) : nullptr);
        break;
    }
    case C::CLS: {
        auto* p = dynamic_cast<ParsedCLS*>(r);
        statement = p ? std::make_shared<Cls>(ea.Convert(p->Background), ea.Convert(p->Foreground))
                      : std::make_shared<Cls>();
        break;
    }
    case C::CONSOLE: {
        auto* p = dynamic_cast<ParsedCONSOLE*>(r);
        statement = std::make_shared<Console>(p && p->Values ? ea.ConvertList(p->Values->List) : QvArgList());
        break;
    }
    case C::DATA: {
        auto* p = dynamic_cast<ParsedDATA*>(r);
        statement = std::make_shared<Data>(p ? ea.ConvertList(p->Data) : QvArgList());
        break;
    }
    case C::DIM: {
        auto* p = dynamic_cast<ParsedDIM*>(r);
        if (p)
            statement = std::make_shared<Dim>(p->Identifier.Text, ea.Convert(p->Size1), ea.Convert(p->Size2));
        break;
    }
    case C::DUMP: statement = std::make_shared<Dump>(); break;
    case C::ELSE: statement = std::make_shared<Else>(); break;
    case C::ENDIF: statement = std::make_shared<EndIf>(); break;
    case C::END: {
        auto* p = dynamic_cast<ParsedSTOP*>(r);
        statement = std::make_shared<Return>(p ? ea.Convert(p->Value) : nullptr, true);
        break;
    }
    case C::EXPRESSION: {
        auto* p = dynamic_cast<ParsedEXPRESSION*>(r);
        statement = std::make_shared<ExpressionEval>(p ? ea.Convert(p->RHS) : nullptr);
        break;
    }
    case C::FOR: {
        auto* p = dynamic_cast<ParsedFOR*>(r);
        if (p)
            statement = std::make_shared<For>(p->Identifier.Text, ea.Convert(p->From), ea.Convert(p->To),
                                              ea.Convert(p->Step));
        break;
    }
    case C::FOREVER: {
        auto* p = dynamic_cast<ParsedFOREVER*>(r);
        const C type = p ? p->ForeverType.Cmd : C::NotCommand;
        if (type == C::STOP) {
            statement = std::make_shared<Forever>(Forever::ForeverType::Stop);
        } else {
            statement = std::make_shared<Forever>(Forever::ForeverType::Wait);
            if (type != C::WAIT)
                error = QStringLiteral("ERROR: unknown FOREVER type %1").arg(CmdName(type));
        }
        break;
    }
    case C::FUNCTION: {
        auto* p = dynamic_cast<ParsedFUNCTION*>(r);
        if (p) {
            FunctionArglistDefine arglist;
            for (const auto& arg : p->Args)
                arglist.AddArg(arg.Text);
            statement = std::make_shared<FunctionStatement>(p->FunctionName.Text, arglist);
        }
        break;
    }
    case C::GLOBAL: {
        auto* p = dynamic_cast<ParsedGLOBAL*>(r);
        statement = std::make_shared<Global>(p ? p->AsNames() : QStringList());
        break;
    }
    case C::GOSUB: {
        auto* p = dynamic_cast<ParsedGOSUB*>(r);
        statement = std::make_shared<Gosub>(p ? p->Line.Text : QString());
        break;
    }
    case C::GOTO: {
        auto* p = dynamic_cast<ParsedGOTO*>(r);
        statement = std::make_shared<Goto>(p ? p->Line.Text : QString());
        break;
    }
    case C::IF: {
        auto* p = dynamic_cast<ParsedIF*>(r);
        if (p) {
            // The branches' own error texts are not reported.
            const FullStatementPtr then = Convert(p->Statement);
            const FullStatementPtr otherwise = Convert(p->ElseStatement);
            statement = std::make_shared<If>(ea.Convert(p->Value), then ? then->Statement : nullptr,
                                             otherwise ? otherwise->Statement : nullptr);
        }
        break;
    }
    case C::IMPORTFUNCTIONSFROM: {
        auto* p = dynamic_cast<ParsedIMPORTFUNCTIONSFROM*>(r);
        statement = std::make_shared<Import>(QStringLiteral("FUNCTIONS"), p ? p->PackageName.Text : QString());
        break;
    }
    case C::INPUT: {
        auto* p = dynamic_cast<ParsedINPUT*>(r);
        QStringList names;
        if (p)
            for (const auto& word : p->Identifiers)
                names.append(word.Text);
        statement = std::make_shared<Input>(names);
        break;
    }
    case C::LET: {
        if (auto* call = dynamic_cast<ParsedCALL*>(r)) {
            statement = std::make_shared<Call>(ea.Convert(call->RHS));
        } else if (auto* let = dynamic_cast<ParsedLET*>(r)) {
            const IExpressionPtr value = ea.Convert(let->RHS);
            if (auto* name = dynamic_cast<ParsedExpressionIdentifier*>(let->LHS.get())) {
                statement = std::make_shared<Let>(name->Identifier.Text, value);
            } else {
                QString target;
                ParsedExpressionListPtr indexes;
                if (auto* array = dynamic_cast<ParsedExpressionArray*>(let->LHS.get())) {
                    target = array->Identifier.Text;
                    indexes = array->Indexes;
                } else if (auto* function = dynamic_cast<ParsedExpressionFunction*>(let->LHS.get())) {
                    target = function->Identifier.Text;
                    indexes = function->Indexes;
                } else {
                    throw std::runtime_error("the target of the assignment is not a name or an element");
                }
                if (!indexes || indexes->List.isEmpty() || !indexes->List.first())
                    throw std::runtime_error(
                        QStringLiteral("the element %1 needs an index").arg(target).toStdString());
                IExpressionPtr index1 = ea.Convert(indexes->List.at(0));
                IExpressionPtr index2 = indexes->List.size() > 1 ? ea.Convert(indexes->List.at(1)) : nullptr;
                auto element = std::make_shared<VariableArrayValue>(target, index1, index2);
                statement = std::make_shared<Let>(element, value);
            }
        } else {
            const QString text = r->ToString();
            error = QStringLiteral("ERROR: unknown type of LET %1 in %2").arg(text, text);
        }
        break;
    }
    case C::NEXT: {
        auto* p = dynamic_cast<ParsedNEXT*>(r);
        statement = std::make_shared<Next>(p ? p->Identifier.Text : QString());
        break;
    }
    case C::PAPER: {
        auto* p = dynamic_cast<ParsedPAPER*>(r);
        statement = std::make_shared<Paper>(p ? ea.Convert(p->Value) : nullptr);
        break;
    }
    case C::PAUSE: {
        auto* p = dynamic_cast<ParsedPAUSE*>(r);
        statement = std::make_shared<Pause>(p ? ea.Convert(p->Value) : nullptr);
        break;
    }
    case C::PLAY: {
        auto* p = dynamic_cast<ParsedPLAY*>(r);
        const C type = p ? p->PlayType.Cmd : C::NotCommand;
        const IExpressionPtr value = p ? ea.Convert(p->Value) : nullptr;
        Play::PlayType playType = Play::PlayType::Play;
        if (type == C::STOP)
            playType = Play::PlayType::Stop;
        else if (type == C::WAIT)
            playType = Play::PlayType::Wait;
        else if (type == C::ONNOTE)
            playType = Play::PlayType::OnNote;
        else if (type != C::PLAY)
            error = QStringLiteral("ERROR: PLAY %1 is unknown").arg(CmdName(type));
        statement = std::make_shared<Play>(playType, value);
        break;
    }
    case C::PRINT: {
        auto* p = dynamic_cast<ParsedPRINT*>(r);
        QList<PrintExpression> items;
        if (p)
            for (const auto& item : p->Expressions)
                if (item)
                    items.append(Convert(*item));
        statement = std::make_shared<PrintAt>(items);
        break;
    }
    case C::RAND: {
        auto* p = dynamic_cast<ParsedRAND*>(r);
        statement = std::make_shared<Rand>(p ? ea.Convert(p->Value) : nullptr);
        break;
    }
    case C::READ: {
        auto* p = dynamic_cast<ParsedREAD*>(r);
        QList<std::shared_ptr<VariableValue>> variables;
        if (p)
            for (const auto& word : p->Identifiers)
                variables.append(std::make_shared<VariableValue>(word.Text));
        statement = std::make_shared<Read>(variables);
        break;
    }
    case C::RESTORE: statement = std::make_shared<Restore>(); break;
    case C::RETURN: {
        auto* p = dynamic_cast<ParsedRETURN*>(r);
        statement = std::make_shared<Return>(p ? ea.Convert(p->Value) : nullptr);
        break;
    }
    case C::REM: {
        auto* p = dynamic_cast<ParsedREM*>(r);
        statement = std::make_shared<Rem>(p ? p->RHS.Text : QString());
        break;
    }
    case C::SPEAK: {
        if (dynamic_cast<ParsedSPEAKLISTVOICES*>(r)) {
            statement = std::make_shared<SpeakListVoices>();
        } else {
            auto* p = dynamic_cast<ParsedSPEAK*>(r);
            statement = std::make_shared<Speak>(p ? ea.Convert(p->Voice) : nullptr, p ? ea.Convert(p->Value) : nullptr);
        }
        break;
    }
    case C::STOP: {
        auto* p = dynamic_cast<ParsedSTOP*>(r);
        statement = std::make_shared<Stop>(p ? ea.Convert(p->Value) : nullptr, p && p->IsSilent);
        break;
    }
    case C::BLANKLINE: {
        auto rem = std::make_shared<Rem>(QString());
        rem->RemarkType = Rem::RemType::BLANKLINE;
        statement = rem;
        break;
    }
    default:
        statement = std::make_shared<Rem>(r->ToString());
        error = QStringLiteral("ERROR: unhandled %1 in %2").arg(CmdName(result->Cmd), r->ToString());
        break;
    }

    // A record of the wrong class for its command gives no statement.
    line->Statement = statement;
    if (!error.isNull())
        line->StatementError = error;
    return line;
}

} // namespace DuDuzod

/*
 * Double dispatch over parsed records: a record's virtual Accept passes *this to Visit, and the
 * static type of *this inside that override picks the overload, so a visitor needs no casts. The
 * return type is void, so a visitor keeps whatever it gathers in its own members. A new statement
 * kind needs three matching parts: a forward declaration, a Visit overload here and an Accept
 * override in the record's class.
 */
#pragma once

namespace DuDuzod {

// Names alone are enough, as Visit takes references. ParsedResult.h includes this header for its
// inline Accept, so including the record headers here would make a cycle.
class ParsedResult;
class ParsedParseError;
class ParsedASSERT;
class ParsedBEEP;
class ParsedBlankLine;
class ParsedCALL;
class ParsedCLS;
class ParsedCONSOLE;
class ParsedDATA;
class ParsedDIM;
class ParsedDUMP;
class ParsedELSE;
class ParsedENDIF;
class ParsedEXPRESSION;
class ParsedFOR;
class ParsedFOREVER;
class ParsedFUNCTION;
class ParsedGLOBAL;
class ParsedGOSUB;
class ParsedGOTO;
class ParsedIF;
class ParsedIMPORTFUNCTIONSFROM;
class ParsedINPUT;
class ParsedLET;
class ParsedNEXT;
class ParsedPAPER;
class ParsedPAUSE;
class ParsedPLAY;
class ParsedPRINT;
class ParsedRAND;
class ParsedREAD;
class ParsedREM;
class ParsedRESTORE;
class ParsedRETURN;
class ParsedSPEAK;
class ParsedSPEAKLISTVOICES;
class ParsedSTOP;

// One call per kind of statement record; a record calls the one for its own
// class (ParsedResult::Accept). Every other record, expressions included,
// arrives as a plain ParsedResult.
class ParsedRecordVisitor {
public:
    virtual ~ParsedRecordVisitor() = default;
    // The fallback, reached through the base Accept. A record class that does not override Accept
    // lands here without a compile error.
    virtual void Visit(const ParsedResult& record) = 0;
    virtual void Visit(const ParsedParseError& record) = 0;
    virtual void Visit(const ParsedASSERT& record) = 0;
    virtual void Visit(const ParsedBEEP& record) = 0;
    virtual void Visit(const ParsedBlankLine& record) = 0;
    virtual void Visit(const ParsedCALL& record) = 0;
    virtual void Visit(const ParsedCLS& record) = 0;
    virtual void Visit(const ParsedCONSOLE& record) = 0;
    virtual void Visit(const ParsedDATA& record) = 0;
    virtual void Visit(const ParsedDIM& record) = 0;
    virtual void Visit(const ParsedDUMP& record) = 0;
    virtual void Visit(const ParsedELSE& record) = 0;
    virtual void Visit(const ParsedENDIF& record) = 0;
    // The statement record, not the ParsedExpression base class: the two names differ only in
    // case.
    virtual void Visit(const ParsedEXPRESSION& record) = 0;
    virtual void Visit(const ParsedFOR& record) = 0;
    virtual void Visit(const ParsedFOREVER& record) = 0;
    virtual void Visit(const ParsedFUNCTION& record) = 0;
    virtual void Visit(const ParsedGLOBAL& record) = 0;
    virtual void Visit(const ParsedGOSUB& record) = 0;
    virtual void Visit(const ParsedGOTO& record) = 0;
    virtual void Visit(const ParsedIF& record) = 0;
    virtual void Visit(const ParsedIMPORTFUNCTIONSFROM& record) = 0;
    virtual void Visit(const ParsedINPUT& record) = 0;
    virtual void Visit(const ParsedLET& record) = 0;
    virtual void Visit(const ParsedNEXT& record) = 0;
    virtual void Visit(const ParsedPAPER& record) = 0;
    virtual void Visit(const ParsedPAUSE& record) = 0;
    virtual void Visit(const ParsedPLAY& record) = 0;
    virtual void Visit(const ParsedPRINT& record) = 0;
    virtual void Visit(const ParsedRAND& record) = 0;
    virtual void Visit(const ParsedREAD& record) = 0;
    virtual void Visit(const ParsedREM& record) = 0;
    virtual void Visit(const ParsedRESTORE& record) = 0;
    virtual void Visit(const ParsedRETURN& record) = 0;
    virtual void Visit(const ParsedSPEAK& record) = 0;
    virtual void Visit(const ParsedSPEAKLISTVOICES& record) = 0;
    // All overloads are pure, so adding one stops existing visitors from compiling until they
    // handle it.
    virtual void Visit(const ParsedSTOP& record) = 0;
};

} // namespace DuDuzod

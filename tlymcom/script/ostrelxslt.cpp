/*
 * Runs one stylesheet over one document with libxslt and stops at the first stage that fails.
 * Transform first has Prefs install the process-wide hooks, then parses and compiles the
 * stylesheet, parses the document, binds the parameters, applies and serialises. The libxml2 and
 * libxslt callbacks report through two thread-local variables: t_pErrors points at the caller's
 * error text, and t_bRefused stays set once something outside was asked for. Transform tests that
 * flag after each parse, compile and apply step, since the libraries may carry on after a refusal.
 */
#include "tlymcom/script/ostrelxslt.h"

#include <libxml/entities.h>
#include <libxml/globals.h>
#include <libxml/tree.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {

// The errors of the call running on this thread.
thread_local std::string* t_pErrors = nullptr;
// Set when something outside the two texts was asked for and refused.
thread_local bool t_bRefused = false;

// The libraries may deliver one message in several calls, so the pieces are appended as they come.
// A single piece is cut to 1023 bytes. With no Transform running on the thread the pointer is null
// and the text is dropped.
void CollectError(void*, const char* fmt, ...) {
  if (!t_pErrors) return;
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  *t_pErrors += buf;
}

void CollectStructured(void*, xmlErrorPtr err) {
  if (!t_pErrors || !err || !err->message) return;
  *t_pErrors += err->message;
}

// Nothing a stylesheet or document names outside itself is ever loaded.
xmlParserInputPtr RefuseEntity(const char* url, const char*, xmlParserCtxtPtr ctxt) {
  std::string text = std::string("Loading '") + (url ? url : "") + "' is not allowed\n";
  t_bRefused = true;
  if (t_pErrors) *t_pErrors += text;
  (void)ctxt;
  return nullptr;
}

// libxslt reads 0 as "access denied". The flag is set as well, so that the transform fails even
// where the library goes on after the denial.
int Forbid(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* value) {
  t_bRefused = true;
  if (t_pErrors) *t_pErrors += std::string("Access to '") + (value ? value : "") + "' is not allowed\n";
  return 0;
}

// The static's initialiser runs once, even when threads arrive together. The entity loader it
// installs is process-wide, so it also governs other libxml2 use in the program.
xsltSecurityPrefsPtr Prefs() {
  static xsltSecurityPrefsPtr prefs = [] {
    xmlInitParser();
    xsltInit();
    xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
    for (xsltSecurityOption o : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                 XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
      xsltSetSecurityPrefs(p, o, Forbid);
    // Stylesheet includes and imports are checked against the default ones.
    xsltSetDefaultSecurityPrefs(p);
    xsltSetGenericErrorFunc(nullptr, CollectError);
    xmlSetExternalEntityLoader(RefuseEntity);
    return p;
  }();
  return prefs;
}

constexpr int PARSE_OPTIONS = XML_PARSE_NONET | XML_PARSE_NOCDATA;

struct DocFree {
  void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};
struct StyleFree {
  void operator()(xsltStylesheetPtr s) const { xsltFreeStylesheet(s); }
};
struct CtxtFree {
  void operator()(xsltTransformContextPtr c) const { xsltFreeTransformContext(c); }
};

// The parser neither loads an external DTD nor substitutes entities, so an
// external one would be left out of the result without a word: a document
// that names anything outside itself this way is refused instead.
void RefuseOutsideReferences(xmlDocPtr doc) {
  auto refuse = [](const xmlChar* what) {
    t_bRefused = true;
    if (t_pErrors)
      *t_pErrors += std::string("Loading '") + (what ? reinterpret_cast<const char*>(what) : "") +
                    "' is not allowed\n";
  };
  for (xmlDtdPtr dtd : {doc->intSubset, doc->extSubset}) {
    if (!dtd) continue;
    // The system id is preferred for the message, with the public id as fallback: <!DOCTYPE a
    // SYSTEM "a.dtd"> gives "Loading 'a.dtd' is not allowed".
    if (dtd->SystemID || dtd->ExternalID) refuse(dtd->SystemID ? dtd->SystemID : dtd->ExternalID);
    for (xmlNodePtr n = dtd->children; n; n = n->next) {
      if (n->type != XML_ENTITY_DECL) continue;
      auto* e = reinterpret_cast<xmlEntityPtr>(n);
      if (e->etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY || e->etype == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY ||
          e->etype == XML_EXTERNAL_PARAMETER_ENTITY)
        refuse(e->SystemID ? e->SystemID : e->ExternalID);
    }
  }
}

xmlDocPtr Parse(const std::string& text) {
  // xmlReadMemory takes an int length, so a longer text is turned down before the cast could
  // change its size; no error text is added then.
  if (text.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "memory:", nullptr, PARSE_OPTIONS);
  if (doc) RefuseOutsideReferences(doc);
  return doc;
}

}  // namespace

int32_t COstrelXslt::Transform(const std::string& stylesheet, const std::string& xml,
                               const std::vector<tagParam>& params, std::string& output, Stage& failed,
                               std::string& error) {
  output.clear();
  error.clear();
  failed = Stage::None;
  xsltSecurityPrefsPtr prefs = Prefs();
  std::string* outer = t_pErrors;
  t_pErrors = &error;
  t_bRefused = false;
  xmlSetGenericErrorFunc(nullptr, CollectError);
  xmlSetStructuredErrorFunc(nullptr, CollectStructured);
  // Declared ahead of the documents and the context, so it is destroyed after them and messages
  // raised while they are freed still reach the error text. It puts back the previous pointer
  // rather than null.
  struct Restore {
    std::string* outer;
    ~Restore() {
      xmlSetStructuredErrorFunc(nullptr, nullptr);
      t_pErrors = outer;
    }
  } restore{outer};

  auto fail = [&](Stage s) {
    failed = s;
    return -1;
  };

  xmlDocPtr styleDoc = Parse(stylesheet);
  if (!styleDoc || t_bRefused) {
    if (styleDoc) xmlFreeDoc(styleDoc);
    return fail(Stage::Stylesheet);
  }
  // The compiled stylesheet owns its document from here on.
  std::unique_ptr<xsltStylesheet, StyleFree> style(xsltParseStylesheetDoc(styleDoc));
  if (!style) {
    xmlFreeDoc(styleDoc);
    return fail(Stage::Compile);
  }
  if (style->errors > 0 || t_bRefused) return fail(Stage::Compile);
  std::unique_ptr<xmlDoc, DocFree> doc(Parse(xml));
  if (!doc || t_bRefused) return fail(Stage::Document);

  // The context refers to both the stylesheet and the document; being declared last of the three,
  // it is freed first.
  std::unique_ptr<xsltTransformContext, CtxtFree> ctxt(xsltNewTransformContext(style.get(), doc.get()));
  if (!ctxt || xsltSetCtxtSecurityPrefs(prefs, ctxt.get()) != 0) return fail(Stage::Transform);
  for (const tagParam& p : params) {
    const xmlChar* name = reinterpret_cast<const xmlChar*>(p.m_strName.c_str());
    const xmlChar* value = reinterpret_cast<const xmlChar*>(p.m_strValue.c_str());
    // A number goes through the XPath evaluator, a string is bound as it stands: "1+2" would
    // arrive as 3 in the first case and as the three characters in the second.
    int rc = p.m_bNumber ? xsltEvalOneUserParam(ctxt.get(), name, value) : xsltQuoteOneUserParam(ctxt.get(), name, value);
    if (rc != 0) return fail(Stage::Transform);
  }
  std::unique_ptr<xmlDoc, DocFree> result(
      xsltApplyStylesheetUser(style.get(), doc.get(), nullptr, nullptr, nullptr, ctxt.get()));
  // A refused access fails the whole script rather than leaving a part out.
  if (!result || ctxt->state != XSLT_STATE_OK || t_bRefused) return fail(Stage::Transform);

  // The output is always UTF-8, whatever encoding the stylesheet asks for.
  if (style->encoding) xmlFree(const_cast<xmlChar*>(style->encoding));
  // The stylesheet frees its encoding with xmlFree, so it needs a copy from libxml2's allocator,
  // not the literal.
  style->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
  xmlChar* buf = nullptr;
  int len = 0;
  if (xsltSaveResultToString(&buf, &len, result.get(), style.get()) != 0) {
    if (buf) xmlFree(buf);
    return fail(Stage::Output);
  }
  // An empty result succeeds with no buffer; the output then stays empty and the call still
  // returns 0.
  if (buf) {
    output.assign(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
    xmlFree(buf);
  }
  return 0;
}

#include "ui/StateImport.h"

#include "quantities/Batch.h"
#include "quantities/BatchInput.h"

#include <algorithm>
#include <cstdlib>
#include <istream>
#include <sstream>
#include <streambuf>

namespace {

// The text as a stream handed out in slices, so that a cancelled import stops reading at the
// next slice: the batch code then sees the end of its input.
class CSliceBuffer : public std::streambuf {
public:
    CSliceBuffer(std::string_view text, const bool& stop) : m_text(text), m_stop(stop) {}
    std::size_t Consumed() const { return m_next - static_cast<std::size_t>(egptr() - gptr()); }

protected:
    int_type underflow() override {
        if (m_stop || m_next >= m_text.size())
            return traits_type::eof();
        constexpr std::size_t kSlice = 64 * 1024;
        const std::size_t n = std::min(kSlice, m_text.size() - m_next);
        char* begin = const_cast<char*>(m_text.data() + m_next); // read only: the get area
        setg(begin, begin, begin + n);
        m_next += n;
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string_view m_text;
    const bool& m_stop;
    std::size_t m_next = 0;
};

struct Section {
    std::size_t begin; ///< offset of its header line
    std::size_t end;
    long firstLine; ///< line number of its header line
};

// The sections of a point list: a header line starts one where it follows an empty line (the
// first non-empty line always does). Any other text is one section.
std::vector<Section> FindSections(std::string_view text) {
    std::vector<Section> sections;
    std::size_t pos = 0;
    long line = 1;
    bool afterBlank = true;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        const std::string_view content = text.substr(pos, eol - pos);
        const bool blank = quantities::IsBlankLine(content);
        if (!blank && afterBlank) {
            std::string error;
            if (sections.empty() || quantities::ParseBatchHeader(content, false, error)) {
                if (!sections.empty())
                    sections.back().end = pos;
                sections.push_back({pos, text.size(), line});
            }
        }
        afterBlank = blank;
        pos = eol + 1;
        ++line;
    }
    return sections;
}

} // namespace

StateImport ImportStates(std::string_view text, const std::string& source, const ImportProgress& progress,
                         unsigned threads) {
    StateImport import;
    const std::vector<Section> sections = FindSections(text);
    if (sections.empty()) {
        import.error =
            "the file is empty: it needs a header line naming the inputs, e.g. Tdb[C],RH[%],P[bar]";
        return import;
    }
    bool stop = false;
    for (const Section& section : sections) {
        CSliceBuffer buffer(text.substr(section.begin, section.end - section.begin), stop);
        std::istream in(&buffer);
        std::ostringstream err;
        quantities::BatchSettings settings;
        settings.threads = threads;
        bool english = false;
        std::string inputs;
        quantities::BatchCallbacks callbacks;
        callbacks.onHeader = [&](const quantities::BatchHeader& header) {
            english = header.layout.system == quantities::UnitSystem::English;
            inputs = "line %L of " + source + " (";
            for (std::size_t i = 0; i < 3; ++i) {
                const quantities::InputColumn& column = header.layout.inputs[i];
                inputs += i == 0 ? "" : ", ";
                inputs += quantities::InputColumnName(column);
                const std::string unit = quantities::InputUnitText(column.unit);
                if (!unit.empty())
                    inputs += " in " + unit;
            }
            inputs += ")";
        };
        callbacks.consume = [&](std::span<quantities::BatchRow> rows) {
            if (stop)
                return; // cancelled: the rows still in the batch's buffer are not wanted
            CTavrelDoc::OwnedPoints& points = english ? import.english : import.si;
            for (const quantities::BatchRow& row : rows) {
                const long line = row.line + section.firstLine - 1;
                // A blank line separates the lists of an export, or ends a spreadsheet's rows: no
                // state is lost by passing over it, so it is not listed as a failure.
                if (row.blank)
                    continue;
                if (!row.result.ok) {
                    import.failures.push_back({line, row.result.error});
                    continue;
                }
                auto point = std::make_unique<CMoistAirPropObject>(row.result.record);
                point->m_inputs = inputs;
                point->m_inputs.replace(point->m_inputs.find("%L"), 2, std::to_string(line));
                points.push_back(std::move(point));
            }
            if (progress) {
                const double done = static_cast<double>(section.begin + buffer.Consumed()) /
                                    static_cast<double>(std::max<std::size_t>(text.size(), 1));
                if (!progress(std::min(done, 1.0)))
                    stop = true;
            }
        };
        const quantities::BatchSummary summary = quantities::RunBatch(in, err, settings, callbacks);
        import.rows += summary.rows;
        if (stop) {
            import.cancelled = true;
            break;
        }
        if (summary.usageError) {
            import.error = summary.message;
            // The line of the section's header, counted in the whole file.
            if (summary.message.rfind("line ", 0) == 0) {
                const long local = std::strtol(summary.message.c_str() + 5, nullptr, 10);
                const std::size_t colon = summary.message.find(':');
                if (local > 0 && colon != std::string::npos)
                    import.error = "line " + std::to_string(local + section.firstLine - 1) +
                                   summary.message.substr(colon);
            }
            break;
        }
    }
    if (import.cancelled || !import.error.empty()) {
        import.si.clear();
        import.english.clear();
    }
    if (progress && !import.cancelled)
        progress(1.0);
    return import;
}

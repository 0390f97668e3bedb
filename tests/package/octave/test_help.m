% The help file beside each module: comments only, the summary (H1) line
% first, then every calling form, then the sections users look for; and
% `help name` in Octave prints it for the compiled module. Exits with status
% 1 at the first failed check, 0 when all pass.
1;

function check(condition, what)
  if ~condition
    error('%s', what);
  end
end

function text = read_file(file)
  fid = fopen(file, 'r');
  check(fid >= 0, ['cannot open ' file]);
  text = fread(fid, Inf, 'char=>char')';
  fclose(fid);
end

root = fileparts(fileparts(fileparts(fileparts(mfilename('fullpath')))));

% name, H1 line, calling forms in order
help_table = {
  'cellnoise', 'CELLNOISE  Cellular (feature-point) noise: the nearest feature points of each sample.', ...
  {'D = CELLNOISE(LEVELS, X)', 'D = CELLNOISE(LEVELS, X, Y)', 'D = CELLNOISE(LEVELS, X, Y, Z)', ...
   '[D, ID, DX, DY, DZ] = CELLNOISE(LEVELS, X, Y, Z)'}
  'gradnoise', 'GRADNOISE  Improved gradient noise in 3-D, in double precision, at every element.', ...
  {'V = GRADNOISE(X)', 'V = GRADNOISE(X, Y)', 'V = GRADNOISE(X, Y, Z)'}
  'simplex', 'SIMPLEX  Simplex noise in 3-D, in single precision, at every element.', ...
  {'V = SIMPLEX(X)', 'V = SIMPLEX(X, Y)', 'V = SIMPLEX(X, Y, Z)'}
};
% Sections every help text holds, in this order.
sections = {'Inputs:', 'Output', 'Values to expect', 'Determinism:', 'Non-finite input:', ...
            'Errors:', 'Example:', 'See also'};

try
  for n = 1:rows(help_table)
    [name, h1, forms] = help_table{n, :};
    source = fullfile(root, 'inst', [name '.m']);
    text = read_file(source);
    lines = strsplit(text, "\n", "collapsedelimiters", false);
    if isempty(lines{end})
      lines(end) = [];
    end

    % Comments only: MATLAB and Octave then call the module, not the file.
    for k = 1:numel(lines)
      check(isempty(strtrim(lines{k})) || strtrim(lines{k})(1) == '%', ...
            sprintf('%s.m line %d is not a comment: %s', name, k, lines{k}));
    end

    % H1 line, then the calling forms, one per line.
    check(strcmp(lines{1}, ['%' h1]), sprintf('%s.m: H1 line is "%s"', name, lines{1}));
    for k = 1:numel(forms)
      check(strcmp(strtrim(lines{1 + k}(2:end)), forms{k}), ...
            sprintf('%s.m line %d: expected the calling form "%s"', name, 1 + k, forms{k}));
    end

    % The help block ends at the first line that is not a comment; every
    % section lies inside it, in order.
    block_end = find(cellfun(@(l) isempty(l) || l(1) ~= '%', lines), 1) - 1;
    block = strjoin(lines(1:block_end), "\n");
    at = 0;
    for k = 1:numel(sections)
      where = strfind(block, sections{k});
      check(~isempty(where) && where(1) > at, ...
            sprintf('%s.m: section "%s" missing or out of order', name, sections{k}));
      at = where(1);
    end
    others = setdiff({'CELLNOISE', 'GRADNOISE', 'SIMPLEX'}, upper(name));
    check(~isempty(regexp(block, ['See also ' others{1} ', ' others{2} '\.'], 'once')) || ...
          ~isempty(regexp(block, ['See also ' others{2} ', ' others{1} '\.'], 'once')), ...
          sprintf('%s.m: See also names the other two functions', name));

    if exist(name) ~= 3
      printf('test_help: %s is not built; its help file was checked as a file only\n', name);
      continue;
    end

    % Beside the module in the build, the same file, for both hosts.
    module = which(name);
    [folder, ~, ext] = fileparts(module);
    check(strcmp(ext, '.mex'), sprintf('%s resolves to %s, not the module', name, module));
    check(strcmp(read_file(fullfile(folder, [name '.m'])), text), ...
          sprintf('%s.m beside the Octave module differs from inst/%s.m', name, name));
    matlab_folder = fullfile(fileparts(folder), 'matlab');
    if exist(fullfile(matlab_folder, [name '.mexa64']), 'file')
      check(strcmp(read_file(fullfile(matlab_folder, [name '.m'])), text), ...
            sprintf('%s.m beside the MATLAB module differs from inst/%s.m', name, name));
    end

    % What `help` prints: the H1 line, then the calling forms.
    shown = evalc(sprintf('help %s', name));
    shown_lines = strtrim(strsplit(shown, "\n", "collapsedelimiters", false));
    first = find(strcmp(shown_lines, h1), 1);
    check(~isempty(first), sprintf('help %s does not print the H1 line', name));
    check(isequal(shown_lines(first + (1:numel(forms))), forms), ...
          sprintf('help %s does not print the calling forms after the H1 line', name));
    check(isempty(strfind(shown, '%!')), sprintf('help %s prints the test blocks', name));
    printf('test_help: %s checked\n', name);
  end
catch err
  fprintf(2, 'test_help FAILED: %s\n', err.message);
  exit(1);
end
printf('test_help: all checks passed\n');
exit(0);

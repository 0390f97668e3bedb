% The help file beside each module, as users meet it: the file holds only
% comments (so that the host calls the module, not the file), it lies beside
% the module in the build for both hosts, `help name` shows the file's help
% text exactly (an oct-file carries it as its docstring, a MEX file has it
% from the file beside it), and it shows the name
% with a summary, a calling form for every number of inputs the module
% takes, and as many outputs as it can give, without the test blocks.
% Exits with status 1 at the first failed check, 0 when all pass.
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

% name, fewest and most inputs, most outputs: the modules' argument counts
modules = {
  'cellnoise', 2, 4, 5
  'gradnoise', 1, 3, 1
  'simplex',   1, 3, 1
};

try
  for n = 1:rows(modules)
    [name, min_inputs, max_inputs, max_outputs] = modules{n, :};
    NAME = upper(name);
    source = fullfile(root, 'inst', [name '.m']);
    text = read_file(source);

    % Comments only: MATLAB and Octave then call the module, not the file.
    lines = strsplit(text, "\n");
    for k = 1:numel(lines)
      line = strtrim(lines{k});
      check(isempty(line) || line(1) == '%', ...
            sprintf('%s.m line %d is not a comment: %s', name, k, lines{k}));
    end

    % Beside the module in the build, the same file, for both hosts.
    check(exist(name) == 3, sprintf('%s is not built', name));
    [folder, ~, ext] = fileparts(which(name));
    check(any(strcmp(ext, {'.mex', '.oct'})), ...
          sprintf('%s resolves to %s, not the module', name, which(name)));
    check(strcmp(read_file(fullfile(folder, [name '.m'])), text), ...
          sprintf('%s.m beside the Octave module differs from inst/%s.m', name, name));
    matlab_folder = fullfile(fileparts(folder), 'matlab');
    check(exist(fullfile(matlab_folder, [name '.mexa64']), 'file') == 2, ...
          sprintf('%s.mexa64 is not built', name));
    check(strcmp(read_file(fullfile(matlab_folder, [name '.m'])), text), ...
          sprintf('%s.m beside the MATLAB module differs from inst/%s.m', name, name));

    % What `help` shows: the file's own help text, whichever form the
    % module is; first the name and a summary ...
    [module_help, module_format] = get_help_text(name);
    [file_help, file_format] = get_help_text_from_file(source);
    check(strcmp(module_help, file_help) && strcmp(module_format, file_format), ...
          sprintf('help %s (%s) is not the help text of inst/%s.m', name, ext, name));
    shown = evalc(sprintf('help %s', name));
    shown_lines = strtrim(strsplit(shown, "\n"));
    shown_lines = shown_lines(~cellfun(@isempty, shown_lines));
    h1 = find(strncmp(shown_lines, NAME, numel(NAME)), 1);
    check(~isempty(h1) && numel(shown_lines{h1}) > numel(NAME) + 10, ...
          sprintf('help %s does not show the name with a summary', name));
    % ... then the calling forms, OUT = NAME(IN, ...) or [OUT, ...] = NAME(IN, ...).
    forms = regexp(shown, ['(\[[^\]]*\]|\w+)\s*=\s*' NAME '\(([^)]*)\)'], 'tokens');
    check(~isempty(forms), sprintf('help %s shows no calling form', name));
    inputs = cellfun(@(f) numel(strsplit(f{2}, ',')), forms);
    outputs = cellfun(@(f) numel(strsplit(f{1}, ',')), forms);
    check(isequal(unique(inputs), min_inputs:max_inputs), ...
          sprintf('help %s shows forms of %s inputs, not %d to %d', name, mat2str(unique(inputs)), ...
                  min_inputs, max_inputs));
    check(max(outputs) == max_outputs, ...
          sprintf('help %s shows at most %d outputs, not %d', name, max(outputs), max_outputs));
    check(isempty(strfind(shown, '%!')), sprintf('help %s shows the test blocks', name));
    printf('test_help: %s checked\n', name);
  end
catch err
  fprintf(2, 'test_help FAILED: %s\n', err.message);
  exit(1);
end
printf('test_help: all checks passed\n');
exit(0);

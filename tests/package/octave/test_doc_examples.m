% Every example runs as written: the code after each "Example" line of the
% help texts (the lines indented deeper than it, up to a blank line), and
% every Octave block of README.md (fenced as matlab or octave). Each runs in
% its own octave-cli process, in a fresh folder laid out like the
% repository (its files and folders, with build/octave holding the modules
% under test and build/dist the package), with build/octave on the path and
% Octave's package lists in that folder, so that an install in a block
% never touches the user's set-up. Exits with status 1 when an example
% fails, 0 when all pass.
1;

% The example blocks of one help text.
function blocks = help_examples(text)
  blocks = {};
  lines = strsplit(text, "\n", "collapsedelimiters", false);
  k = 1;
  while k <= numel(lines)
    header = regexp(lines{k}, '^( *)Example\>', 'tokens', 'once');
    k = k + 1;
    if isempty(header)
      continue;
    end
    indent = numel(header{1});
    code = {};
    while k <= numel(lines) && numel(lines{k}) > indent + 1 && ...
          all(lines{k}(1:indent + 1) == ' ')
      code{end + 1} = lines{k};
      k = k + 1;
    end
    blocks{end + 1} = strjoin(code, "\n");
  end
end

% The fenced matlab and octave blocks of a Markdown text.
function blocks = readme_examples(text)
  blocks = regexp(text, '```(?:matlab|octave) *\n(.*?)\n```', 'tokens');
  blocks = cellfun(@(b) b{1}, blocks, 'UniformOutput', false);
end

% A folder laid out like the repository at ROOT, with the given module
% folder and package folder as build/octave and build/dist.
function folder = repository_copy(work, n, root, modules, dist)
  folder = fullfile(work, sprintf('example_%02d', n));
  mkdir(folder);
  for entry = dir(root)'
    if ~any(strcmp(entry.name, {'.', '..', '.git'})) && ...
       isempty(regexp(entry.name, '^build($|-)', 'once'))
      symlink(fullfile(root, entry.name), fullfile(folder, entry.name));
    end
  end
  mkdir(fullfile(folder, 'build'));
  mkdir(fullfile(folder, 'pkg'));
  symlink(modules, fullfile(folder, 'build', 'octave'));
  symlink(dist, fullfile(folder, 'build', 'dist'));
end

% Runs CODE in FOLDER in a new octave-cli; returns its status and output.
function [status, output] = run_example(folder, code)
  file = fullfile(folder, 'doc_example.m');
  fid = fopen(file, 'w');
  fprintf(fid, '%s\n', code);
  fclose(fid);
  packages = fullfile(folder, 'pkg');
  prelude = sprintf(['pkg(''prefix'', ''%s'', ''%s''); pkg(''local_list'', ''%s''); ' ...
                     'pkg(''global_list'', ''%s''); source(''doc_example.m'');'], ...
                    packages, packages, fullfile(packages, 'local'), fullfile(packages, 'global'));
  [status, output] = system(sprintf(['cd "%s" && "%s" --no-gui --norc --no-history --quiet ' ...
                                     '--path "%s" --eval "%s" 2>&1'], folder, ...
                                    fullfile(OCTAVE_HOME, 'bin', 'octave-cli'), ...
                                    fullfile(folder, 'build', 'octave'), prelude));
end

root = fileparts(fileparts(fileparts(fileparts(mfilename('fullpath')))));
names = {'cellnoise', 'gradnoise', 'simplex'};
if ~all(cellfun(@(name) exist(name) == 3, names))
  printf('test_doc_examples: the modules are not all built, skipped\n');
  exit(0);
end
modules = fileparts(which('cellnoise'));
work = tempname();
mkdir(work);
confirm_recursive_rmdir(false);

status = 0;
try
  % name of the source, its examples
  sources = {};
  addpath(fullfile(root, 'examples'));
  helps = [names, {'noise', 'noise_fractal_sum', 'noise_tile'}, ...
           regexprep({dir(fullfile(root, 'examples', '*.m')).name}, '\.m$', '')];
  for name = helps
    sources(end + 1, :) = {['help ' name{1}], help_examples(get_help_text(name{1}))};
  end
  for name = names
    if isempty(sources{strcmp(sources(:, 1), ['help ' name{1}]), 2})
      error('help %s has no example', name{1});
    end
  end
  sources(end + 1, :) = {'README.md', readme_examples(fileread(fullfile(root, 'README.md')))};

  dist = fullfile(work, 'dist');
  [rc, out] = system(sprintf('bash "%s" --octave "%s"', ...
                             fullfile(root, 'scripts', 'dist.sh'), dist));
  if rc ~= 0
    error('dist.sh failed: %s', out);
  end

  n = 0;
  for s = 1:rows(sources)
    [where, blocks] = sources{s, :};
    for b = 1:numel(blocks)
      n += 1;
      folder = repository_copy(work, n, root, modules, dist);
      tic;
      [rc, output] = run_example(folder, blocks{b});
      if rc ~= 0
        fprintf(2, 'test_doc_examples FAILED: example %d of %s:\n%s\n%s\n', b, where, ...
                blocks{b}, output);
        status = 1;
      else
        printf('test_doc_examples: example %d of %s runs (%.1f s)\n', b, where, toc);
      end
    end
  end
catch err
  fprintf(2, 'test_doc_examples FAILED: %s\n', err.message);
  status = 1;
end
rmdir(work, 's');
exit(status);
